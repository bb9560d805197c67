// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>

#include <QPoint>

class QMenu;

namespace totalres {

// Pops up a field's context menu, Qt's own, and keeps it and its window on
// the display once it is put away, where Qt would close and delete it: on
// X11 the keys typed just after it goes were sent to the menu's window while
// it held the keyboard, and Qt drops a key for a window it no longer has;
// for one it has, the type-ahead hands it to the window with the focus. The
// menu before goes as this one comes.
void popUpKept(QPointer<QMenu>& kept, QMenu* menu, QPoint at);

} // namespace totalres
