// SPDX-License-Identifier: MIT
#include "ui/icon.h"

#include <QPixmap>

#include "ui/icons/bolt16.xpm"
#include "ui/icons/bolt32.xpm"

namespace totalres {

QImage boltImage(int size)
{
    // An exact multiple of a drawing keeps every pixel the same size.
    const bool large = size % 32 == 0 || (size % 16 != 0 && size >= 32);
    QImage drawing(large ? bolt32_xpm : bolt16_xpm);
    if (drawing.width() == size)
        return drawing;
    return drawing.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QIcon boltIcon()
{
    // A pixmap for each size in device pixels that a window, a task bar or
    // a launcher asks for (16, 24, 32, 48 and 64 at the scales 1, 1.25, 1.5,
    // 1.75 and 2, and 256), each drawn pixel by pixel: QIcon hands out the
    // one that fits, where it would blur the nearest one it has.
    QIcon icon;
    for (const int size :
         {16, 20, 24, 28, 30, 32, 36, 40, 42, 48, 56, 60, 64, 72, 80, 84, 96, 112, 128, 256})
        icon.addPixmap(QPixmap::fromImage(boltImage(size)));
    return icon;
}

} // namespace totalres
