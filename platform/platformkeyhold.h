// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

class QWindow;

namespace totalres {

// Where the keyboard waits while the box that has it goes: in the window
// named, or, where another box follows at once, in a window of the program's
// that nothing shows or announces, until that box takes it.
enum class KeyboardStay { ForGood, UntilTheNextBox };

// What a window system needs done with the keys typed ahead beyond what Qt
// does with its key events: where it hands Qt keys that Qt then routes to a
// window of its own choosing, they are held as they come from the window
// system, before Qt decides where they go. None is needed where Qt's key
// events are all there is (offscreen).
class PlatformKeyHold {
public:
    PlatformKeyHold() = default;
    PlatformKeyHold(const PlatformKeyHold&) = delete;
    PlatformKeyHold& operator=(const PlatformKeyHold&) = delete;
    virtual ~PlatformKeyHold() = default;

    // Keys are held from now on.
    virtual void hold() = 0;
    // The held keys go to `window` in the order they were typed, after any
    // still on their way, and keys are held no more.
    virtual void release(QWindow* window) = 0;
    // The keyboard goes to `window` now, or waits as `stay` says; for a
    // window not yet up, it waits until the desktop gives it to the window.
    virtual void keepKeyboardIn(QWindow* window, KeyboardStay stay) = 0;
    // Where the window system has given `window` the keyboard and Qt did
    // not notice, Qt is told; where it waits, it goes to `window`.
    virtual void catchUpWithTheFocus(QWindow* window) = 0;
};

} // namespace totalres
