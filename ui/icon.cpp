// SPDX-License-Identifier: MIT
#include "ui/icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include "ui/icons/bolt16.xpm"
#include "ui/icons/bolt32.xpm"

namespace totalres {

namespace {

// Hands out the drawing at whatever size is asked for, pixel by pixel, so the
// bolt stays crisp where a plain QIcon would blur its nearest pixmap.
class BoltIconEngine : public QIconEngine {
public:
    BoltIconEngine() = default;
    BoltIconEngine(const BoltIconEngine&) = delete;
    BoltIconEngine& operator=(const BoltIconEngine&) = delete;

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawImage(rect, boltImage(qRound(rect.width() * ratio)));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        return QPixmap::fromImage(boltImage(size.width()));
    }

    // QIcon asks in device pixels already and sets the ratio itself.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override
    {
        return pixmap(size, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    }

    QIconEngine* clone() const override { return new BoltIconEngine; }
};

} // namespace

QImage boltImage(int size)
{
    // An exact multiple of a drawing keeps every pixel the same size.
    const bool large = size % 32 == 0 || (size % 16 != 0 && size >= 32);
    QImage drawing(large ? bolt32_xpm : bolt16_xpm);
    if (drawing.width() == size)
        return drawing;
    return drawing.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QIcon boltIcon()
{
    return QIcon(new BoltIconEngine);
}

} // namespace totalres
