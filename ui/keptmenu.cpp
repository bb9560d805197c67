// SPDX-License-Identifier: MIT
#include "ui/keptmenu.h"

#include <QMenu>

namespace totalres {

void popUpKept(QPointer<QMenu>& kept, QMenu* menu, QPoint at)
{
    delete kept;
    kept = menu;
    if (menu)
        menu->popup(at);
}

} // namespace totalres
