// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// Qt brings up its platform inside QApplication's constructor. Where it
// cannot (no display, an unknown platform plugin) it aborts with a core dump,
// and a display that never answers keeps it waiting for ever. Around that
// constructor the program speaks for itself instead: one line that names what
// is missing, and status 1. It opens no connection of its own, so an X server
// that has the program as its only client never sees its last client leave.
namespace totalres {

// Before QApplication: holds back what Qt says, unless it was asked for,
// answers its failure, and gives up on the display once the main thread has
// slept TOTALRES_DISPLAY_TIMEOUT seconds (30 unless set) without running or
// waking once; a slow display, and a start that computes, are waited for.
void watchPlatformStart(int argc, char* argv[]);

// Once QApplication stands: lets through what Qt said meanwhile, and from
// then on answers a lost display with one line and status 1.
void platformStarted();

// One of Qt's messages while it starts: the part of Qt that gave it, and its
// text.
struct StartMessage {
    std::string category;
    std::string text;
};

// What a failed start lacks, from Qt's messages in the order it gave them and
// the display that was tried: "DISPLAY is not set", "cannot connect to the
// display :3"; nothing where no message names a cause the program knows.
std::string platformFailure(const std::vector<StartMessage>& messages, const std::string& display);

} // namespace totalres
