// SPDX-License-Identifier: MIT
#pragma once

#include "platform/clipboardreader.h"

#include <memory>

namespace totalres {

// A reader of the clipboard and the selection of the X display Qt shows the
// windows on, over a connection of its own, opened at the first paste and
// kept: Qt's own connection is read by Qt's event thread, so the reader
// could not wait there for the holder's answers itself. None where Qt does
// not run on X11.
std::unique_ptr<ClipboardReader> x11ClipboardReader();

} // namespace totalres
