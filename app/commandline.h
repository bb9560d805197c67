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

} // namespace totalres
