// SPDX-License-Identifier: MIT
#pragma once

#include "platform/platform.h"

#include <memory>

namespace totalres {

// Where Qt speaks to an X server, through its xcb platform.
class X11Platform final : public Platform {
public:
    // Null where Qt does not run on X11.
    static std::unique_ptr<X11Platform> ofQt();

    std::unique_ptr<ClipboardReader> clipboardReader() const override;
    std::unique_ptr<PlatformKeyHold> keyHold() const override;

private:
    X11Platform() = default;
};

} // namespace totalres
