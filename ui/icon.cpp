#include "icon.h"

#include <QPixmap>

#include "icons/bolt16.xpm"
#include "icons/bolt32.xpm"

QIcon boltIcon()
{
    QIcon icon;
    icon.addPixmap(QPixmap(bolt16_xpm));
    icon.addPixmap(QPixmap(bolt32_xpm));
    return icon;
}
