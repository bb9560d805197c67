// SPDX-License-Identifier: MIT
#include "ui/keptmenu.h"

#include <QEvent>
#include <QMenu>

namespace totalres {

namespace {

// Qt closes a menu as it goes, and a window closed loses its window on the
// display; hidden instead, it keeps it.
class HideInsteadOfClose final : public QObject {
    Q_OBJECT

public:
    explicit HideInsteadOfClose(QMenu* menu) : QObject(menu), menu_(menu)
    {
        menu->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != menu_ || event->type() != QEvent::Close)
            return QObject::eventFilter(watched, event);
        event->ignore();
        menu_->hide();
        return true;
    }

private:
    QMenu* menu_;
};

} // namespace

void popUpKept(QPointer<QMenu>& kept, QMenu* menu, QPoint at)
{
    delete kept;
    kept = menu;
    if (!menu)
        return;
    new HideInsteadOfClose(menu);
    menu->popup(at);
}

} // namespace totalres

#include "keptmenu.moc"
