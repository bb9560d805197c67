// SPDX-License-Identifier: MIT
#include "ui/typeahead.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace totalres {

void TypeAhead::hold()
{
    if (!holding_)
        QCoreApplication::instance()->installEventFilter(this);
    holding_ = true;
}

void TypeAhead::release(QWidget* window)
{
    if (holding_)
        QCoreApplication::instance()->removeEventFilter(this);
    holding_ = false;
    const QPointer<QWidget> target(window);
    while (!holding_ && !held_.empty()) {
        const std::unique_ptr<QKeyEvent> key = std::move(held_.front());
        held_.pop_front();
        // The window passes it on to its focus widget, shortcuts first, as
        // it does with a key from the platform.
        if (target && target->windowHandle())
            QCoreApplication::sendEvent(target->windowHandle(), key.get());
    }
}

bool TypeAhead::eventFilter(QObject* watched, QEvent* event)
{
    // Keys come from the platform to a window before its widgets see them.
    if (!holding_ || !watched->isWindowType())
        return false;
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    held_.emplace_back(static_cast<QKeyEvent*>(event->clone()));
    return true;
}

} // namespace totalres
