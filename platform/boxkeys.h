// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

namespace totalres {

// Keys for a window that a box blocks go to that box, on Wayland. There the
// compositor gives a new box the keyboard only once it has drawn it, and the
// keys typed before then reach the window under it, which Qt blocks as soon
// as the box shows and drops them at, before any event filter sees them
// (QGuiApplicationPrivate::processKeyEvent): handed to the box, they are held
// with the keys typed ahead of it, and land where they were typed. Qt's
// public API has no place to see a key before it is dropped: this one is
// Qt's private QWindowSystemEventHandler, which every event from the
// platform passes through before Qt handles it. On X11 the type-ahead holds
// keys as they come from the X server, before they reach that point.
class KeysToTheBox {
public:
    KeysToTheBox();
    ~KeysToTheBox();
    KeysToTheBox(const KeysToTheBox&) = delete;
    KeysToTheBox& operator=(const KeysToTheBox&) = delete;

private:
    struct Handler;
    std::unique_ptr<Handler> handler_;
};

} // namespace totalres
