// SPDX-License-Identifier: MIT
#include "platform/waylandplatform.h"

#include "platform/waylandclipboardreader.h"

namespace totalres {

// Gives each caller a new clipboard reader of its own, but a null key hold, to be checked before
// use.
std::unique_ptr<ClipboardReader> WaylandPlatform::clipboardReader() const
{
    return std::make_unique<WaylandClipboardReader>();
}

std::unique_ptr<PlatformKeyHold> WaylandPlatform::keyHold() const
{
    return nullptr;
}

} // namespace totalres
