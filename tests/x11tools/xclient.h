// SPDX-License-Identifier: MIT
#pragma once

// What the small X clients of the tests and the benchmarks share: atoms by
// name, a window's title, and the keyboard map for typing through the test
// extension. Header-only, included by its path.
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace totalres::x11 {

inline xcb_atom_t intern(xcb_connection_t* x, const char* name)
{
    auto* reply = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return found;
}

// A window's text property: its title in WM_NAME unless told another.
inline std::string text(xcb_connection_t* x, xcb_window_t window,
                        xcb_atom_t property = XCB_ATOM_WM_NAME,
                        xcb_atom_t type = XCB_GET_PROPERTY_TYPE_ANY)
{
    auto* reply =
        xcb_get_property_reply(x, xcb_get_property(x, 0, window, property, type, 0, 256), nullptr);
    std::string value;
    if (reply)
        value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return value;
}

class Keyboard {
public:
    // An empty map when the server gives none.
    explicit Keyboard(xcb_connection_t* x)
    {
        const xcb_setup_t* setup = xcb_get_setup(x);
        min_ = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto* reply = xcb_get_keyboard_mapping_reply(
            x, xcb_get_keyboard_mapping(x, min_, static_cast<uint8_t>(count)), nullptr);
        if (!reply)
            return;
        perCode_ = reply->keysyms_per_keycode;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        syms_.assign(syms, syms + static_cast<std::ptrdiff_t>(count) * perCode_);
        std::free(reply);
    }

    bool empty() const { return syms_.empty(); }

    // The key that gives `sym`, and whether Shift is needed for it; key 0
    // where none does.
    std::pair<xcb_keycode_t, bool> key(xcb_keysym_t sym) const
    {
        for (int column = 0; column < std::min(2, static_cast<int>(perCode_)); ++column)
            for (std::size_t code = 0; code * perCode_ < syms_.size(); ++code)
                if (syms_[code * perCode_ + static_cast<std::size_t>(column)] == sym)
                    return {static_cast<xcb_keycode_t>(min_ + code), column == 1};
        return {0, false};
    }

private:
    xcb_keycode_t min_ = 0;
    uint8_t perCode_ = 0;
    std::vector<xcb_keysym_t> syms_;
};

// A window manager's question whether the program that owns `window` is
// alive (_NET_WM_PING), marked with `stamp`; the program answers from its
// event loop, to the root.
inline void sendPing(xcb_connection_t* x, xcb_window_t window, std::uint32_t stamp)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = intern(x, "WM_PROTOCOLS");
    message.data.data32[0] = intern(x, "_NET_WM_PING");
    message.data.data32[1] = stamp;
    message.data.data32[2] = window;
    xcb_send_event(x, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(x);
}

// Whether `event` answers the ping marked `stamp`.
inline bool answersPing(xcb_connection_t* x, const xcb_generic_event_t* event, std::uint32_t stamp)
{
    if ((event->response_type & 0x7fU) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* answer = reinterpret_cast<const xcb_client_message_event_t*>(event);
    return answer->data.data32[0] == intern(x, "_NET_WM_PING") && answer->data.data32[1] == stamp;
}

} // namespace totalres::x11
