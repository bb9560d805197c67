// SPDX-License-Identifier: MIT
#include "platform/x11platform.h"

#include "platform/x11clipboardreader.h"
#include "platform/x11keyhold.h"

#include <QGuiApplication>

namespace totalres {

std::unique_ptr<X11Platform> X11Platform::ofQt()
{
    // Qt's own connection, never the DISPLAY variable, says which X server
    // the windows are on.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    return std::unique_ptr<X11Platform>(new X11Platform);
}

std::unique_ptr<ClipboardReader> X11Platform::clipboardReader() const
{
    return x11ClipboardReader();
}

std::unique_ptr<PlatformKeyHold> X11Platform::keyHold() const
{
    return X11KeyHold::onQtsDisplay();
}

} // namespace totalres
