// SPDX-License-Identifier: MIT
#include "platform/waylandlog.h"

#include <wayland-client-core.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <dlfcn.h>

namespace totalres {

namespace {

WaylandLine sayLine = nullptr;

// libwayland-client's log handler: its own writes the text to standard error
// as it is, a line feed at its end.
void onWaylandLog(const char* format, va_list arguments)
{
    char line[1024];
    std::vsnprintf(line, sizeof line, format, arguments);
    const std::size_t length = std::strlen(line);
    if (length > 0 && line[length - 1] == '\n')
        line[length - 1] = '\0';
    if (sayLine)
        sayLine(line);
}

} // namespace

void routeWaylandWords(WaylandLine say)
{
    // Qt's Wayland platform loads libwayland-client when it starts; loaded
    // here first, the one library is shared with it, the handler already in
    // place. Where it cannot be loaded, neither can Qt's Wayland platform.
    void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return;
    void* found = dlsym(library, "wl_log_set_handler_client");
    if (!found)
        return;
    using SetHandler = void (*)(wl_log_func_t);
    SetHandler setHandler = nullptr;
    static_assert(sizeof setHandler == sizeof found);
    std::memcpy(&setHandler, &found, sizeof setHandler);
    sayLine = say;
    setHandler(onWaylandLog);
}

} // namespace totalres
