// SPDX-License-Identifier: MIT
#pragma once

#include "platform/clipboardreader.h"
#include "platform/platformkeyhold.h"

#include <memory>

namespace totalres {

// What the windows need of the window system that Qt does not give them,
// one side a window system: X11's, which speaks to the X server itself;
// Wayland's, which bounds Qt's own paste; and a side that does nothing, for
// offscreen and the rest. The windows use this, never a window system's own
// headers.
class Platform {
public:
    Platform() = default;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    virtual ~Platform() = default;

    // A reader that bounds how long a paste may wait for the program that
    // holds the clipboard; none where Qt's own paste serves.
    virtual std::unique_ptr<ClipboardReader> clipboardReader() const = 0;
    // What holds the keys typed ahead where the window system hands them to
    // Qt, before Qt routes them; none where Qt's key events are all there is.
    virtual std::unique_ptr<PlatformKeyHold> keyHold() const = 0;
};

// The side for the window system Qt shows the windows on, chosen once, the
// first time it is asked for, which is once QApplication stands.
const Platform& platform();

} // namespace totalres
