// SPDX-License-Identifier: MIT
#include "ui/linefield.h"

#include "ui/keptmenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QValidator>

namespace totalres {

namespace {

class RoomValidator : public QValidator {
    Q_OBJECT

public:
    RoomValidator(int room, QObject* parent) : QValidator(parent), room_(room) {}

    State validate(QString& text, int& /*position*/) const override
    {
        return text.size() > room_ ? Invalid : Acceptable;
    }

private:
    int room_;
};

} // namespace

LineField::LineField(QWidget* parent) : LineField(QString(), parent) {}

LineField::LineField(const QString& text, QWidget* parent) : QLineEdit(text, parent)
{
    // One character beyond the room gets in, so that Qt hands the validator
    // a text it refuses rather than cutting the paste to fit its maxLength;
    // and Qt keeps no more than that of a paste for its undo.
    setMaxLength(LineRoom + 1);
    setValidator(new RoomValidator(LineRoom, this));
    connect(this, &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
}

void LineField::contextMenuEvent(QContextMenuEvent* event)
{
    popUpKept(menu_, createStandardContextMenu(), event->globalPos());
}

} // namespace totalres

#include "linefield.moc"
