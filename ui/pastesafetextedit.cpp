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

// How many characters a key would add, as Qt's text control inserts them:
// a new paragraph or line for Return and its kin, the key's text where it is
// printable or a tab.
qsizetype PasteSafeTextEdit::addedByKey(const QKeyEvent* event) const
{
    if (event->matches(QKeySequence::InsertParagraphSeparator) ||
        event->matches(QKeySequence::InsertLineSeparator))
        return 1;
    const QString text = event->text();
    if (text.isEmpty())
        return 0;
    if (text.at(0) == u'\t')
        return tabChangesFocus() ? 0 : text.size();
    return text.at(0).isPrint() ? text.size() : 0;
}

void PasteSafeTextEdit::keyPressEvent(QKeyEvent* event)
{
    if (const qsizetype added = addedByKey(event); added > 0 && !fits(added)) {
        QApplication::beep();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

// An input method hands over its text apart from the keys. What it would
// commit beyond the room is refused whole; what it was composing is let go.
void PasteSafeTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const qsizetype added = event->commitString().size() - event->replacementLength();
    if (added > 0 && !fits(added)) {
        QApplication::beep();
        QInputMethodEvent nothing;
        QTextEdit::inputMethodEvent(&nothing);
        event->accept();
        return;
    }
    QTextEdit::inputMethodEvent(event);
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
