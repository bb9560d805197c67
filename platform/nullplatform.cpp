// SPDX-License-Identifier: MIT
#include "platform/nullplatform.h"

namespace totalres {

// Both methods give null, so callers must test the pointer before using it.
std::unique_ptr<ClipboardReader> NullPlatform::clipboardReader() const
{
    return nullptr;
}

std::unique_ptr<PlatformKeyHold> NullPlatform::keyHold() const
{
    return nullptr;
}

} // namespace totalres
