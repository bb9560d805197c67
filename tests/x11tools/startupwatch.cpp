// SPDX-License-Identifier: MIT
// Waits for the startup-notification message that ends the launch of the given
// startup id, as a launcher waits to drop its busy cursor: a "remove:"
// message on the root window. Exits 0 once it came, 1 after the time limit.
// Usage: startupwatch ID SECONDS
#include "tests/x11tools/xclient.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>

namespace {

const auto atom = totalres::x11::intern;

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ID SECONDS\n", argv[0]);
        return 2;
    }
    const std::string id = argv[1];
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[2]));

    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "cannot reach the X server in DISPLAY\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const xcb_atom_t begin = atom(x, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(x, "_NET_STARTUP_INFO");
    // The messages go to every client that listens for property changes on the root.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);
    std::puts("listening");
    std::fflush(stdout);

    std::string message;
    pollfd connection{xcb_get_file_descriptor(x), POLLIN, 0};
    while (std::chrono::steady_clock::now() < deadline) {
        xcb_generic_event_t* event = xcb_poll_for_event(x);
        if (!event) {
            if (xcb_connection_has_error(x))
                return 2;
            poll(&connection, 1, 50);
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* client = reinterpret_cast<xcb_client_message_event_t*>(event);
            if (client->type == begin)
                message.clear();
            if (client->type == begin || client->type == more) {
                // Twenty bytes a piece; a zero byte ends the message.
                const char* piece = reinterpret_cast<const char*>(client->data.data8);
                message.append(piece, strnlen(piece, 20));
                if (strnlen(piece, 20) < 20) {
                    std::printf("message: %s\n", message.c_str());
                    if (message.rfind("remove:", 0) == 0 &&
                        message.find("ID=" + id) != std::string::npos) {
                        std::free(event);
                        xcb_disconnect(x);
                        return 0;
                    }
                    message.clear();
                }
            }
        }
        std::free(event);
    }
    std::fprintf(stderr, "no end of the launch of %s in time\n", id.c_str());
    xcb_disconnect(x);
    return 1;
}
