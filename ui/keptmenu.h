// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>

#include <QPoint>

class QMenu;

namespace totalres {

// Pops up a field's context menu, Qt's own, and keeps it once it closes,
// where Qt would delete it: on X11 the keys typed just after it closes were
// sent to the menu's window while it held the keyboard, and Qt hands a key
// for a window it still knows to the window with the focus, but drops one
// for a window it has forgotten. The menu before goes as this one comes.
void popUpKept(QPointer<QMenu>& kept, QMenu* menu, QPoint at);

} // namespace totalres
