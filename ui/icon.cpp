#include "icon.h"

#include <QPixmap>

#include "icons/bolt16.xpm"
#include "icons/bolt32.xpm"

QImage boltImage(int size)
{
    const QImage drawing(size % 32 == 0 ? bolt32_xpm : bolt16_xpm);
    if (drawing.width() == size)
        return drawing;
    return drawing.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QIcon boltIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(boltImage(size)));
    return icon;
}
