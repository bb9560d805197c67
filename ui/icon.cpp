// SPDX-License-Identifier: MIT
#include "ui/icon.h"

#include <QGuiApplication>
#include <QList>
#include <QPixmap>
#include <QScreen>

#include "ui/icons/bolt16.xpm"
#include "ui/icons/bolt32.xpm"

namespace totalres {

namespace {

// An exact multiple of a drawing keeps every pixel the same size.
bool fromTheLargeDrawing(int size)
{
    return size % 32 == 0 || (size % 16 != 0 && size >= 32);
}

QImage scaledTo(const QImage& drawing, int size)
{
    if (drawing.width() == size)
        return drawing;
    return drawing.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

QImage boltImage(int size)
{
    return scaledTo(QImage(fromTheLargeDrawing(size) ? bolt32_xpm : bolt16_xpm), size);
}

QIcon boltIcon()
{
    // A pixmap for each size in device pixels the window's icon is shown at
    // on the screens there are: 16 in a title bar and 32 in a task switcher,
    // at each screen's scale and at scale 1, each drawn pixel by pixel. QIcon
    // hands out the one that fits, where it would blur the nearest one it
    // has. The window system is handed every one of them with each window,
    // so there are no more: launchers take the installed icons.
    QList<int> sizes{16, 32};
    for (const QScreen* screen : QGuiApplication::screens())
        for (const int size : {16, 32})
            if (const int pixels = qRound(size * screen->devicePixelRatio());
                !sizes.contains(pixels))
                sizes.append(pixels);
    const QImage small(bolt16_xpm);
    const QImage large(bolt32_xpm);
    QIcon icon;
    for (const int size : sizes)
        icon.addPixmap(
            QPixmap::fromImage(scaledTo(fromTheLargeDrawing(size) ? large : small, size)));
    return icon;
}

} // namespace totalres
