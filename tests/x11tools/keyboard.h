// SPDX-License-Identifier: MIT
#pragma once

// The X server's keyboard map, for the X clients that type through the test
// extension: which key gives a symbol. Header-only, for the tests and the
// benchmarks alike.
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace totalres::x11 {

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

} // namespace totalres::x11
