// SPDX-License-Identifier: MIT
#include "ui/pastesafetextedit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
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

void giveRoom(QLineEdit* field, int room)
{
    // One character beyond the room gets in, so that Qt hands the validator
    // a text it refuses rather than cutting the paste to fit; and Qt keeps
    // no more than that of a paste for its undo.
    field->setMaxLength(room + 1);
    field->setValidator(new RoomValidator(room, field));
    QObject::connect(field, &QLineEdit::inputRejected, field, [] { QApplication::beep(); });
}

PasteSafeTextEdit::PasteSafeTextEdit(QWidget* parent, int room) : QTextEdit(parent), room_(room) {}

bool PasteSafeTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText();
}

void PasteSafeTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!canInsertFromMimeData(source))
        return;
    const QString text = source->text();
    if (!fits(text.size())) {
        QApplication::beep();
        return;
    }
    insertPlainText(text);
}

void PasteSafeTextEdit::keyPressEvent(QKeyEvent* event)
{
    if (!event->text().isEmpty() && event->text().at(0).isPrint() && !fits(event->text().size())) {
        QApplication::beep();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

bool PasteSafeTextEdit::fits(qsizetype added) const
{
    const QTextCursor cursor = textCursor();
    const qsizetype selected = cursor.selectionEnd() - cursor.selectionStart();
    // The document counts one paragraph end more than it shows.
    const qsizetype held = document()->characterCount() - 1;
    return held - selected + added <= room_;
}

} // namespace totalres

#include "pastesafetextedit.moc"
