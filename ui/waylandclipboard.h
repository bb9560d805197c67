// SPDX-License-Identifier: MIT
#pragma once

#include <QClipboard>

namespace totalres {

// Whether the program that offers the clipboard (or the selection) on
// Wayland writes its text within `limitMs`, or none offers any text. Qt reads
// an offer through a pipe and gives up on it after a second in which nothing
// came, but tries the next kind of text then, a second more; what it read it
// keeps, so the paste after this question takes the text from there.
bool waylandHolderAnswers(QClipboard::Mode mode, int limitMs);

} // namespace totalres
