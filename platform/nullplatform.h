// SPDX-License-Identifier: MIT
#pragma once

#include "platform/platform.h"

namespace totalres {

// Where Qt's own ways serve (offscreen, and any platform with no side of
// its own), or no other side was built.
class NullPlatform final : public Platform {
public:
    std::unique_ptr<ClipboardReader> clipboardReader() const override;
    std::unique_ptr<PlatformKeyHold> keyHold() const override;
};

} // namespace totalres
