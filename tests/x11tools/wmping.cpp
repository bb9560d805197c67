// SPDX-License-Identifier: MIT
// Asks the program that owns a window whether it is alive, as a window
// manager does (_NET_WM_PING), and says how long the answer took: the
// program answers only once it gets round to its events, so the time is
// how much longer it stays frozen. Exits 0 with "answered in N ms", or 1
// where no answer came within the limit.
// Usage: wmping WINDOW SECONDS
#include "tests/x11tools/xclient.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <poll.h>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s WINDOW SECONDS\n", argv[0]);
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const auto limit = std::chrono::seconds(std::atoi(argv[2]));

    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "cannot reach the X server in DISPLAY\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    // The answer goes to the root, to those that listen for its changes
    // (Qt) or its children's (as the window manager hints of freedesktop.org have it).
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    // A time stamp of our own tells our ping's answer from any other.
    constexpr std::uint32_t stamp = 0x70696e67;
    // Round trip first: our listening is in place before the ping goes out.
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
    const auto sent = std::chrono::steady_clock::now();
    totalres::x11::sendPing(x, window, stamp);

    pollfd connection{xcb_get_file_descriptor(x), POLLIN, 0};
    while (std::chrono::steady_clock::now() - sent < limit) {
        xcb_generic_event_t* event = xcb_poll_for_event(x);
        if (!event) {
            if (xcb_connection_has_error(x))
                return 2;
            poll(&connection, 1, 10);
            continue;
        }
        const bool answer = totalres::x11::answersPing(x, event, stamp);
        std::free(event);
        if (answer) {
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - sent);
            std::printf("answered in %lld ms\n", static_cast<long long>(took.count()));
            xcb_disconnect(x);
            return 0;
        }
    }
    std::printf("no answer within %lld s\n", static_cast<long long>(limit.count()));
    xcb_disconnect(x);
    return 1;
}
