// SPDX-License-Identifier: MIT
#pragma once

#include "platform/clipboardreader.h"

namespace totalres {

// The clipboard and the selection on Wayland, read through Qt, which reads
// an offer through a pipe: it gives up on a kind of text after a second in
// which nothing came, but then tries the next kind, a second more, every
// window frozen meanwhile. Here only the first kind is asked for, within the
// limit; what Qt read it keeps, so the paste takes it from there.
class WaylandClipboardReader final : public ClipboardReader {
public:
    ClipboardReading read(QClipboard::Mode mode, std::chrono::milliseconds limit) override;
};

} // namespace totalres
