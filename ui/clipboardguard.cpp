// SPDX-License-Identifier: MIT
#include "ui/clipboardguard.h"

#include "platform/platform.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTextEdit>

namespace totalres {

namespace {

using Found = ClipboardReading::Found;

// A text edit's own way in for pasted data, where a box may check it (a
// PasteSafeTextEdit checks its room there): Qt keeps it for subclasses.
// Never made; it only names those members.
struct PastePath : QTextEdit { // clazy:exclude=missing-qobject-macro
    static bool canInsert(const QTextEdit* box, const QMimeData* data)
    {
        return (box->*(&PastePath::canInsertFromMimeData))(data);
    }
    static void insert(QTextEdit* box, const QMimeData* data)
    {
        (box->*(&PastePath::insertFromMimeData))(data);
    }
};

// The box, where `watched` is a text box that takes a paste (or the part of
// a text edit that takes its mouse); none otherwise.
QWidget* editableBox(QObject* watched, bool viewportToo)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return nullptr;
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return line->isReadOnly() ? nullptr : line;
    auto* edit = qobject_cast<QTextEdit*>(widget);
    if (!edit && viewportToo) {
        edit = qobject_cast<QTextEdit*>(widget->parentWidget());
        if (edit && edit->viewport() != widget)
            edit = nullptr;
    }
    return edit && !edit->isReadOnly() ? edit : nullptr;
}

// The paste keys paste the clipboard; Ctrl+Shift+Insert, as Qt has it on
// X11, the selection.
QClipboard::Mode modeOf(const QKeyEvent* key)
{
    if (key->key() == Qt::Key_Insert &&
        key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
        QGuiApplication::clipboard()->supportsSelection())
        return QClipboard::Selection;
    return QClipboard::Clipboard;
}

// Puts what a paste found into the box, as the box's own paste would have.
void putInto(QWidget* box, const ClipboardReading& reading, std::optional<QPoint> point)
{
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        // The middle button's press has put the caret where it was pressed.
        if (point)
            line->deselect();
        // Even nothing replaces a selection. Qt's validator and maximum
        // length judge an insert as they judge a paste.
        if (!reading.text.isEmpty() || line->hasSelectedText())
            line->insert(reading.text);
        return;
    }
    auto* edit = static_cast<QTextEdit*>(box);
    if (point)
        edit->setTextCursor(edit->cursorForPosition(*point));
    QMimeData data;
    if (reading.found == Found::Text)
        data.setText(reading.text);
    PastePath::insert(edit, &data);
}

// An entry of a box's menu as Qt's own menu has it: `context` names Qt's
// translations, the shortcut shows where the desktop shows shortcuts.
QAction* entry(QMenu* menu, const char* context, const char* text, bool enabled,
               const char* icon = nullptr,
               QKeySequence::StandardKey shortcut = QKeySequence::UnknownKey)
{
    QString caption = QCoreApplication::translate(context, text);
    if (shortcut != QKeySequence::UnknownKey &&
        QGuiApplication::styleHints()->showShortcutsInContextMenus())
        caption += QLatin1Char('\t') + QKeySequence(shortcut).toString(QKeySequence::NativeText);
    QAction* action = menu->addAction(caption);
    action->setEnabled(enabled);
    if (icon) {
        const QIcon themed = QIcon::fromTheme(QLatin1String(icon));
        if (!themed.isNull())
            action->setIcon(themed);
    }
    return action;
}

// Qt's menu of a line, but for what its Paste offers and does.
QMenu* lineMenu(QLineEdit* line, const ClipboardReading& reading)
{
    auto* menu = new QMenu(line);
    menu->setObjectName("qt_edit_menu");
    const char* qt = "QLineEdit";
    const bool shown = line->echoMode() == QLineEdit::Normal;
    const bool selected = line->hasSelectedText();
    QObject::connect(
        entry(menu, qt, "&Undo", line->isUndoAvailable(), "edit-undo", QKeySequence::Undo),
        &QAction::triggered, line, &QLineEdit::undo);
    QObject::connect(
        entry(menu, qt, "&Redo", line->isRedoAvailable(), "edit-redo", QKeySequence::Redo),
        &QAction::triggered, line, &QLineEdit::redo);
    menu->addSeparator();
    QObject::connect(entry(menu, qt, "Cu&t", selected && shown, "edit-cut", QKeySequence::Cut),
                     &QAction::triggered, line, &QLineEdit::cut);
    QObject::connect(entry(menu, qt, "&Copy", selected && shown, "edit-copy", QKeySequence::Copy),
                     &QAction::triggered, line, &QLineEdit::copy);
    QObject::connect(
        entry(menu, qt, "&Paste", !reading.text.isEmpty(), "edit-paste", QKeySequence::Paste),
        &QAction::triggered, line, [line, reading] { putInto(line, reading, {}); });
    QObject::connect(entry(menu, qt, "Delete", selected, "edit-delete"), &QAction::triggered, line,
                     &QLineEdit::del);
    menu->addSeparator();
    const bool allSelected = selected && line->selectedText().size() == line->text().size();
    QObject::connect(entry(menu, qt, "Select All", !line->text().isEmpty() && !allSelected,
                           "edit-select-all", QKeySequence::SelectAll),
                     &QAction::triggered, line, &QLineEdit::selectAll);
    return menu;
}

// Qt's menu of an editable text edit (the boxes here show no links), but
// for what its Paste offers and does.
QMenu* textMenu(QTextEdit* edit, const ClipboardReading& reading)
{
    auto* menu = new QMenu(edit);
    const char* qt = "QWidgetTextControl";
    const QTextDocument* document = edit->document();
    const bool selected = edit->textCursor().hasSelection();
    auto* data = new QMimeData;
    data->setParent(menu);
    if (reading.found == Found::Text)
        data->setText(reading.text);
    const auto named = [](QAction* action, const char* name) {
        action->setObjectName(QLatin1String(name));
        return action;
    };
    QObject::connect(named(entry(menu, qt, "&Undo", document->isUndoAvailable(), "edit-undo",
                                 QKeySequence::Undo),
                           "edit-undo"),
                     &QAction::triggered, edit, &QTextEdit::undo);
    QObject::connect(named(entry(menu, qt, "&Redo", document->isRedoAvailable(), "edit-redo",
                                 QKeySequence::Redo),
                           "edit-redo"),
                     &QAction::triggered, edit, &QTextEdit::redo);
    menu->addSeparator();
    QObject::connect(
        named(entry(menu, qt, "Cu&t", selected, "edit-cut", QKeySequence::Cut), "edit-cut"),
        &QAction::triggered, edit, &QTextEdit::cut);
    QObject::connect(
        named(entry(menu, qt, "&Copy", selected, "edit-copy", QKeySequence::Copy), "edit-copy"),
        &QAction::triggered, edit, &QTextEdit::copy);
    QObject::connect(named(entry(menu, qt, "&Paste", PastePath::canInsert(edit, data), "edit-paste",
                                 QKeySequence::Paste),
                           "edit-paste"),
                     &QAction::triggered, edit, [edit, data] { PastePath::insert(edit, data); });
    QObject::connect(named(entry(menu, qt, "Delete", selected, "edit-delete"), "edit-delete"),
                     &QAction::triggered, edit,
                     [edit] { edit->textCursor().removeSelectedText(); });
    menu->addSeparator();
    QObject::connect(
        named(entry(menu, qt, "Select All", !document->isEmpty(), nullptr, QKeySequence::SelectAll),
              "select-all"),
        &QAction::triggered, edit, &QTextEdit::selectAll);
    return menu;
}

} // namespace

ClipboardGuard::ClipboardGuard() : ClipboardGuard(platform().clipboardReader()) {}

ClipboardGuard::ClipboardGuard(std::unique_ptr<ClipboardReader> reader) : reader_(std::move(reader))
{
    if (reader_ && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

ClipboardGuard::~ClipboardGuard()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool ClipboardGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Keys go to the box itself, never to a text edit's viewport.
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->matches(QKeySequence::Paste))
            return false;
        QWidget* box = editableBox(watched, false);
        return box && paste(box, modeOf(key), std::nullopt);
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::MiddleButton ||
            !QGuiApplication::clipboard()->supportsSelection())
            return false;
        // A text edit takes its mouse on its viewport.
        QWidget* box = editableBox(watched, true);
        if (!box || (qobject_cast<QTextEdit*>(box) && box == watched))
            return false;
        return paste(box, QClipboard::Selection, mouse->position().toPoint());
    }
    case QEvent::ContextMenu: {
        // A text edit takes the menu key itself, a click on its viewport.
        auto* menu = static_cast<QContextMenuEvent*>(event);
        QWidget* box = editableBox(watched, true);
        if (!box || (qobject_cast<QTextEdit*>(box) && box == watched &&
                     menu->reason() != QContextMenuEvent::Keyboard))
            return false;
        return offerMenu(box, menu);
    }
    default:
        return false;
    }
}

bool ClipboardGuard::paste(QWidget* box, QClipboard::Mode mode, std::optional<QPoint> point)
{
    const ClipboardReading reading = reader_->read(mode, AnswerLimit);
    switch (reading.found) {
    case Found::HeldHere:
    case Found::CannotAsk:
        return false;
    case Found::NoAnswer:
        QApplication::beep();
        return true;
    case Found::NoText:
    case Found::Text:
        break;
    }
    putInto(box, reading, point);
    return true;
}

bool ClipboardGuard::offerMenu(QWidget* box, const QContextMenuEvent* event)
{
    auto* edit = qobject_cast<QTextEdit*>(box);
    // Qt's text edit offers no menu without the focus.
    if (edit && !edit->hasFocus())
        return false;
    const ClipboardReading reading = reader_->read(QClipboard::Clipboard, AnswerLimit);
    if (reading.found == Found::HeldHere || reading.found == Found::CannotAsk)
        return false;
    if (reading.found == Found::NoAnswer)
        QApplication::beep();
    QMenu* menu = edit ? textMenu(edit, reading) : lineMenu(static_cast<QLineEdit*>(box), reading);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    return true;
}

} // namespace totalres
