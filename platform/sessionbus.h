// SPDX-License-Identifier: MIT
#pragma once

// Qt asks the session bus, and waits for its answer in the one thread that
// also shows the windows: for a desktop's global menu, and for screen
// readers. A bus that takes the connection and never answers would keep the
// windows from ever coming, and so would a bus libdbus starts itself (its
// autolaunch) on a display that never answers. The program greets the bus
// first, as Qt would, in a child of its own that it can give up on; where the
// greeting is not over in time, it sets the bus aside, so that Qt goes on
// without one, as it does where there is none: the menu bar stays in the
// window.
namespace totalres {

// Before QApplication, while the program has one thread: the session bus
// that libdbus finds, as Qt's connection would find it, set aside where its
// greeting does not end within two seconds. Where libdbus finds no bus, Qt
// is told so, and spared a search of its own that would end the same way.
void setAsideASilentSessionBus();

} // namespace totalres
