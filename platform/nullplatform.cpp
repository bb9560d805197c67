// SPDX-License-Identifier: MIT
#include "platform/nullplatform.h"

namespace totalres {

std::unique_ptr<ClipboardReader> NullPlatform::clipboardReader() const
{
    return nullptr;
}

} // namespace totalres
