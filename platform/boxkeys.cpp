// SPDX-License-Identifier: MIT
#include "platform/boxkeys.h"

#include <QGuiApplication>
#include <QWindow>
#include <private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface_p.h>

namespace totalres {

// Redirects key events before Qt handles them: the constructor installs the handler on Wayland
// alone, sendEvent changes a blocked key event's target in place, and the destructor takes the
// handler out while it still exists.
struct KeysToTheBox::Handler final : QWindowSystemEventHandler {
    Handler() = default;
    ~Handler() override = default;
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;
    Handler(Handler&&) = delete;
    Handler& operator=(Handler&&) = delete;

    bool sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent* event) override
    {
        if (event->type == QWindowSystemInterfacePrivate::Key) {
            auto* key = static_cast<QWindowSystemInterfacePrivate::KeyEvent*>(event);
            QWindow* box = nullptr;
            // A key with no window, or whose window is not blocked by a box that Qt names, keeps
            // its target.
            if (key->window &&
                QGuiApplicationPrivate::instance()->isWindowBlocked(key->window, &box) && box)
                key->window = box;
        }
        // Other events pass through here too, and would be lost without this call.
        return QWindowSystemEventHandler::sendEvent(event);
    }
};

KeysToTheBox::KeysToTheBox()
{
    if (!QGuiApplication::platformName().startsWith("wayland"))
        return;
    handler_ = std::make_unique<Handler>();
    QWindowSystemInterfacePrivate::installWindowSystemEventHandler(handler_.get());
}

KeysToTheBox::~KeysToTheBox()
{
    if (handler_)
        QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(handler_.get());
}

} // namespace totalres
