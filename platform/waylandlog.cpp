// SPDX-License-Identifier: MIT
#include "platform/waylandlog.h"

#include <wayland-client-core.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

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
    sayLine = say;
    wl_log_set_handler_client(onWaylandLog);
}

} // namespace totalres
