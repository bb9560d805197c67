// SPDX-License-Identifier: MIT
#include "platform/platform.h"

#include "platform/nullplatform.h"
#include "platform/waylandplatform.h"
#ifdef TOTALRES_X11
#include "platform/x11platform.h"
#endif

#include <QGuiApplication>

namespace totalres {

namespace {

// Tries X11 first where it is built in, then Wayland, and falls back to the null side; platform()
// keeps that one choice for later calls.
std::unique_ptr<Platform> forQtsWindowSystem()
{
#ifdef TOTALRES_X11
    if (std::unique_ptr<X11Platform> x11 = X11Platform::ofQt())
        return x11;
#endif
    // The prefix also takes in longer names, such as wayland-egl.
    if (QGuiApplication::platformName().startsWith("wayland"))
        return std::make_unique<WaylandPlatform>();
    return std::make_unique<NullPlatform>();
}

} // namespace

const Platform& platform()
{
    static const std::unique_ptr<Platform> chosen = forQtsWindowSystem();
    return *chosen;
}

} // namespace totalres
