// SPDX-License-Identifier: MIT
#pragma once

namespace totalres {

// The program's own command line, read before anything of the platform
// comes up: --help and --version print their text and end the program with
// status 0; any other option or argument that is not one of Qt's ends it with
// one line, a hint, and status 2. Qt's own options, such as -display,
// -platform and -style, are left to Qt. Returns only when the program is to
// start.
void answerCommandLine(int argc, char* argv[]);

// Once QApplication stands: Qt has taken its own options out of the command
// line, and whatever it left, one of its platform's options on another
// platform (-display where Qt runs on Wayland), ends the program with one
// line, the hint, and status 2, so that no option is taken and ignored.
void refuseWhatQtLeft(int argc, char* argv[]);

} // namespace totalres
