// SPDX-License-Identifier: MIT
#include "app/display.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

namespace totalres {

// Works out from the options and environment whether Qt would start on X11, and only then tries
// the server itself, with a connection closed again at once.
std::string unreachableDisplay(int argc, char* argv[])
{
    const char* display = nullptr;
    // Stops one short of the end, so that argv[i + 1] exists; where -display is repeated, the last
    // one counts.
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "-platform" || option == "--platform")
            return {}; // the user chose; Qt speaks for itself
        if (option == "-display" || option == "--display")
            display = argv[i + 1];
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::string_view(platform) != "xcb")
        return {};
    // Under Wayland Qt tries the compositor first.
    if ((!platform || !*platform) && std::getenv("WAYLAND_DISPLAY"))
        return {};

    if (!display)
        display = std::getenv("DISPLAY");
    if (!display || !*display)
        return "no display to show the windows on: DISPLAY is not set";
    // xcb_connect returns a connection object even when it fails: the error has to be asked for,
    // and the object released in either case.
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed)
        return std::string("cannot connect to the display ") + display;
    return {};
}

} // namespace totalres
