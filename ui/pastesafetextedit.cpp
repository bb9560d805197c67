// SPDX-License-Identifier: MIT
#include "ui/pastesafetextedit.h"

#include "ui/keptmenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>

namespace totalres {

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

void PasteSafeTextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu's place in the document, as Qt's own menu takes it.
    const QPoint inDocument =
        event->pos() + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    popUpKept(menu_, createStandardContextMenu(inDocument), event->globalPos());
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
