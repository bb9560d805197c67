// SPDX-License-Identifier: MIT
#pragma once

// libwayland-client writes what it has to say to standard error itself, not
// through Qt's message handler: "error: XDG_RUNTIME_DIR is invalid or not set
// in the environment." as Qt's Wayland platform tries to connect. The program
// takes those words in as it takes Qt's.
namespace totalres {

using WaylandLine = void (*)(const char* line);

// From now on each line libwayland-client would write goes to `say`, without
// its line feed. Loads libwayland-client: only for a start that may try
// Wayland.
void routeWaylandWords(WaylandLine say);

} // namespace totalres
