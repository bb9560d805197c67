/*
 * Puts off looking up a standard icon in the base style until the icon is first painted, measured
 * or tested, so icons nobody uses cost no lookup.
 */
#include "deferrediconstyle.h"

#include <QIconEngine>
#include <QPainter>

namespace {

class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }

    // QIcon asks in device pixels already and sets the ratio itself.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override
    {
        return icon().pixmap(size, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }

    // Whether the style has such an icon is known only by fetching it, so this test triggers the
    // lookup too.
    bool isNull() override { return icon().isNull(); }

    // The copy starts unread and does its own lookup.
    QIconEngine* clone() const override { return new DeferredIconEngine(style_, which_); }

private:
    const QIcon& icon()
    {
        // A flag, not a null test on icon_, so a style without this icon is asked just once.
        if (!read_) {
            icon_ = style_->standardIcon(which_);
            read_ = true;
        }
        return icon_;
    }

    // Not owned; it must still exist at the first read.
    const QStyle* style_;
    QStyle::StandardPixmap which_;
    QIcon icon_;
    bool read_ = false;
};

} // namespace

QIcon DeferredIconStyle::standardIcon(StandardPixmap which, const QStyleOption*, const QWidget*) const
{
    // QIcon takes ownership of the engine.
    return QIcon(new DeferredIconEngine(baseStyle(), which));
}
