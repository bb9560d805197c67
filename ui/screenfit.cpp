// SPDX-License-Identifier: MIT
#include "ui/screenfit.h"

#include "ui/layout.h"

#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace totalres {

namespace {

QMargins larger(QMargins one, QMargins other)
{
    return {std::max(one.left(), other.left()), std::max(one.top(), other.top()),
            std::max(one.right(), other.right()), std::max(one.bottom(), other.bottom())};
}

// What Qt knows of a shown window's frame; nothing before it is framed.
QMargins knownFrame(const QWidget* window)
{
    if (!window || !window->isVisible())
        return {};
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// Watches a window for its first exposure after each time it is shown, for
// its moves to other screens, and for new application fonts.
class LayoutWatch final : public QObject {
    Q_OBJECT

public:
    LayoutWatch(QWidget* window, std::function<void()> again)
        : QObject(window), window_(window), again_(std::move(again))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Show) {
            // The window's QWindow exists once it is shown.
            if (QWindow* handle = window_->windowHandle(); handle && handle != handle_) {
                handle_ = handle;
                handle->installEventFilter(this);
                // Qt tells of the new screen before it has done moving there.
                connect(handle, &QWindow::screenChanged, this, &LayoutWatch::again);
            }
            exposing_ = true;
        } else if (exposing_ && watched == handle_ && event->type() == QEvent::Expose &&
                   handle_->isExposed()) {
            exposing_ = false;
            again();
        } else if (watched == window_ && event->type() == QEvent::ApplicationFontChange) {
            again();
        }
        return false;
    }

private:
    void again() { QMetaObject::invokeMethod(window_, again_, Qt::QueuedConnection); }

    QWidget* window_;
    QPointer<QWindow> handle_;
    std::function<void()> again_;
    bool exposing_ = false;
};

QSize availableSize(const QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize();
}

} // namespace

QPoint placedInside(QRect frame, QRect available)
{
    const int left =
        std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
    const int top =
        std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    return {left, top};
}

QMargins frameMargins(const QWidget* window)
{
    const QStyle* style = window->style();
    const int side = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const QMargins guess(side, style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window), side,
                         side);
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    return larger(larger(guess, knownFrame(window)), knownFrame(owner));
}

void keepOnScreen(QWidget* window, PlacedBy placedBy)
{
    const QRect inner = window->geometry();
    const QMargins margins = frameMargins(window);
    const QPoint toInner(margins.left(), margins.top());
    const QPoint given = placedBy == PlacedBy::Frame ? window->pos() : inner.topLeft();
    const QScreen* screen = QGuiApplication::screenAt(given);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect frame(placedBy == PlacedBy::Frame ? given : given - toInner,
                      inner.size().grownBy(margins));
    const QPoint place = placedInside(frame, screen->availableGeometry());
    if (place == frame.topLeft())
        return;
    // move() places the frame, setGeometry() the inner area.
    if (placedBy == PlacedBy::Frame)
        window->move(place);
    else
        window->setGeometry(QRect(place + toInner, inner.size()));
}

void whenLayoutMayChange(QWidget* window, std::function<void()> again)
{
    new LayoutWatch(window, std::move(again));
}

double fittingScale(double scale, QSize twips, QSize fixed, QSize room)
{
    // twipsPixels() rounds down, so an area at this scale takes no more
    // than the room left.
    const double across = double(room.width() - fixed.width()) * TwipsPerPixel / twips.width();
    const double down = double(room.height() - fixed.height()) * TwipsPerPixel / twips.height();
    return std::max(LeastScale, std::min({scale, across, down}));
}

double windowScale(const QWidget* window, Twips area, QSize fixed)
{
    const QSize room = availableSize(window);
    const double scale = layoutScale();
    if (room.isEmpty())
        return scale;
    const QMargins frame = frameMargins(window);
    return fittingScale(scale, QSize(area.width, area.height), fixed.grownBy(frame), room);
}

void fitBoxFont(QWidget* box)
{
    box->setFont(QFont());
    const QSize room = availableSize(box);
    const QMargins frame = frameMargins(box);
    if (room.isEmpty())
        return;
    // The texts set the box's least size, about in proportion to their
    // font: it is shrunk by as much as the box is too large, then in steps,
    // as lines and texts come in whole pixels.
    QSize least = box->minimumSizeHint().grownBy(frame);
    for (double share = 1; least.width() > room.width() || least.height() > room.height();) {
        share *= std::min(
            {0.97, double(room.width()) / least.width(), double(room.height()) / least.height()});
        if (share < LeastScale)
            return;
        box->setFont(scaledFont(QApplication::font(), share));
        least = box->minimumSizeHint().grownBy(frame);
    }
}

int boxContentWidth(const QWidget* box)
{
    const int wanted = twipsPixels(layout::BoxContentWidth, layoutScale());
    const QSize room = availableSize(box);
    if (room.isEmpty())
        return wanted;
    QMargins around = frameMargins(box) + box->contentsMargins();
    if (const QLayout* layout = box->layout())
        around += layout->contentsMargins();
    return std::max(1, std::min(wanted, room.width() - around.left() - around.right()));
}

} // namespace totalres

#include "screenfit.moc"
