// SPDX-License-Identifier: MIT
#pragma once

#include "platform/platform.h"

namespace totalres {

// Where Qt speaks to a Wayland compositor: Qt's own connection serves, but
// for how long a paste may wait for the program that offers the clipboard.
// (Keys typed before a new box has the keyboard reach the box through
// KeysToTheBox, installed once at start.)
class WaylandPlatform final : public Platform {
public:
    std::unique_ptr<ClipboardReader> clipboardReader() const override;
    std::unique_ptr<PlatformKeyHold> keyHold() const override;
};

} // namespace totalres
