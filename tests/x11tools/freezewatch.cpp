// SPDX-License-Identifier: MIT
// Asks a window's program over and over whether it is still there, as a
// window manager does to find one that hangs: a _NET_WM_PING, the next one
// as soon as the last is answered. The program answers from its event loop,
// so the longest a ping waits is the longest its windows were frozen, seen
// from the X server, whatever else a test does meanwhile. Prints
// "answering" once the first ping is answered; when told to end (SIGTERM),
// prints "longest wait for an answer: N ms", the ping still waiting counted
// as far as it has come. Exits 1 where the window goes or the server does.
// Usage: freezewatch WINDOW
#include "tests/x11tools/xclient.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t told = 0;

void onTerm(int)
{
    told = 1;
}

long long millisecondsSince(Clock::time_point then)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - then).count();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WINDOW\n", argv[0]);
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    struct sigaction action {};
    action.sa_handler = onTerm;
    sigaction(SIGTERM, &action, nullptr);

    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "cannot reach the X server in DISPLAY\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    // Qt sends its answers to the root with the structure mask; the window's
    // own structure tells of its end.
    const uint32_t rootMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &rootMask);
    const uint32_t windowMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, window, XCB_CW_EVENT_MASK, &windowMask);

    uint32_t stamp = 0;
    Clock::time_point sent;
    const auto ping = [&] {
        totalres::x11::sendPing(x, window, ++stamp);
        sent = Clock::now();
    };

    long long longest = 0;
    bool answered = false;
    ping();
    pollfd connection{xcb_get_file_descriptor(x), POLLIN, 0};
    while (!told) {
        xcb_generic_event_t* event = xcb_poll_for_event(x);
        if (!event) {
            if (xcb_connection_has_error(x)) {
                std::fprintf(stderr, "the X server went\n");
                return 1;
            }
            poll(&connection, 1, 10);
            continue;
        }
        const int type = event->response_type & 0x7f;
        if (type == XCB_DESTROY_NOTIFY &&
            reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window == window) {
            std::free(event);
            std::fprintf(stderr, "window %s went\n", argv[1]);
            return 1;
        }
        if (totalres::x11::answersPing(x, event, stamp)) {
            longest = std::max(longest, millisecondsSince(sent));
            if (!answered) {
                answered = true;
                std::puts("answering");
                std::fflush(stdout);
            }
            ping();
        }
        std::free(event);
    }
    // The ping still waiting has waited this long so far.
    longest = std::max(longest, millisecondsSince(sent));
    std::printf("longest wait for an answer: %lld ms\n", longest);
    xcb_disconnect(x);
    return 0;
}
