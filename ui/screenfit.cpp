// SPDX-License-Identifier: MIT
#include "ui/screenfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace totalres {

QPoint placedInside(QRect frame, QRect available)
{
    const int left =
        std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
    const int top =
        std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    return {left, top};
}

void keepOnScreen(QWidget* window, PlacedBy placedBy)
{
    const QRect inner = window->geometry();
    const QPoint given = placedBy == PlacedBy::Frame ? window->pos() : inner.topLeft();
    const QScreen* screen = QGuiApplication::screenAt(given);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The window manager's frame is unknown until the window is shown; the
    // style's title bar is a fair guess at its height.
    const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    const QRect frame(given - QPoint(0, placedBy == PlacedBy::Frame ? 0 : titleBar),
                      inner.size() + QSize(0, titleBar));
    const QPoint place = placedInside(frame, screen->availableGeometry());
    if (place == frame.topLeft())
        return;
    // move() places the frame, setGeometry() the inner area.
    if (placedBy == PlacedBy::Frame)
        window->move(place);
    else
        window->setGeometry(QRect(place + QPoint(0, titleBar), inner.size()));
}

} // namespace totalres
