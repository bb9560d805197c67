// SPDX-License-Identifier: MIT
#pragma once

// Qt asks the session bus, and waits for its answer in the one thread that
// also shows the windows: for a desktop's global menu, and for screen
// readers. A bus that takes the connection and never answers would keep the
// windows from ever coming. The program asks it first, briefly, and where it
// does not answer in time, sets it aside, so that Qt goes on without one, as
// it does where there is none: the menu bar stays in the window.
namespace totalres {

// Before QApplication: the session bus of DBUS_SESSION_BUS_ADDRESS, set
// aside where it does not answer within a second.
void setAsideASilentSessionBus();

} // namespace totalres
