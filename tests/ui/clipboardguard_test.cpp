// SPDX-License-Identifier: MIT
#include "ui/clipboardguard.h"
#include "ui/pastesafetextedit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTextEdit>

using namespace totalres;

namespace {

// Hands the guard what a paste is to find, and counts the reads.
class ScriptedReader : public ClipboardReader {
public:
    // Stays in force until a test sets another, so one value serves each read that follows it.
    ClipboardReading next;
    int reads = 0;
    std::chrono::milliseconds limit{};

    ClipboardReading read(QClipboard::Mode /*mode*/, std::chrono::milliseconds waited) override
    {
        ++reads;
        // Kept so that a test can compare the wait the guard asked for with its AnswerLimit.
        limit = waited;
        return next;
    }
};

ClipboardReading found(ClipboardReading::Found what, const QString& text = {})
{
    return {what, text};
}

// Finds a menu entry by its caption with the ampersand but without the shortcut, which Qt puts
// after a tab: "&Paste\tCtrl+V" is cut to "&Paste" and matches that. Gives null where no entry
// matches.
QAction* entry(QMenu* menu, const QString& caption)
{
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions)
        if (action->text().section(QLatin1Char('\t'), 0, 0) == caption)
            return action;
    return nullptr;
}

} // namespace

// The Qt side of the guard, the reading of the clipboard scripted: what a
// paste key and a box's menu put into a line and a text edit for each thing
// a reading may find, through the box's own checks of its room.
class ClipboardGuardTest : public QObject {
    Q_OBJECT

    ScriptedReader* reader = nullptr;
    // Owns the reader that the raw pointer above looks into, so that pointer is good only until
    // cleanup() resets the guard.
    std::unique_ptr<ClipboardGuard> guard;
    std::unique_ptr<QWidget> window;
    QLineEdit* line = nullptr;
    PasteSafeTextEdit* edit = nullptr;

    // Opens the box's menu as a right click does, and gives it back.
    QMenu* menuOf(QWidget* box)
    {
        // A text edit is a scroll area, and its viewport is the widget a mouse event reaches. The
        // menu is still looked for under the box itself.
        QWidget* target = box == edit ? edit->viewport() : box;
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2),
                                target->mapToGlobal(QPoint(2, 2)));
        // The event is handled before this returns, so the menu has to be up without blocking for
        // the lines below to find it.
        QApplication::sendEvent(target, &click);
        const QList<QMenu*> menus = box->findChildren<QMenu*>();
        // A menu closed earlier in a test may still be a child of the box. Children are kept in
        // the order they were added, so the last one is the menu just opened.
        return menus.isEmpty() ? nullptr : menus.last();
    }

private slots:
    void init()
    {
        auto scripted = std::make_unique<ScriptedReader>();
        // Taken before the move below, which leaves the unique_ptr empty.
        reader = scripted.get();
        guard = std::make_unique<ClipboardGuard>(std::move(scripted));
        window = std::make_unique<QWidget>();
        line = new QLineEdit(window.get());
        giveRoom(line, LineRoom);
        edit = new PasteSafeTextEdit(window.get(), IntroductionRoom);
        edit->move(0, 40);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup()
    {
        // A menu left open by a test, or by a check that failed halfway, is closed before its box
        // goes.
        for (QMenu* menu : window->findChildren<QMenu*>())
            menu->close();
        // The boxes go first, while the guard still exists; the line and the edit are deleted with
        // their parent window.
        window.reset();
        guard.reset();
    }

    void ctrl_v_puts_the_text_in_at_the_caret()
    {
        line->setText("15");
        // Between the 1 and the 5, so "234" makes "12345"; at either end the result would differ.
        line->setCursorPosition(1);
        reader->next = found(ClipboardReading::Found::Text, "234");
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(line->text(), "12345");
        QCOMPARE(reader->reads, 1);
        QCOMPARE(reader->limit, ClipboardGuard::AnswerLimit);

        edit->setPlainText("ad");
        // textCursor() gives a copy, so the moved caret counts only once it is set back.
        QTextCursor caret = edit->textCursor();
        caret.setPosition(1);
        edit->setTextCursor(caret);
        reader->next = found(ClipboardReading::Found::Text, "bc");
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->toPlainText(), "abcd");
    }

    void a_line_takes_nothing_in_place_of_its_selection_as_qt_has_it()
    {
        line->setText("12");
        line->selectAll();
        // With nothing to insert, the paste still removes the selected "12" and leaves the line
        // empty.
        reader->next = found(ClipboardReading::Found::NoText);
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(line->text(), "");
    }

    void a_text_beyond_the_room_is_refused_whole()
    {
        line->setText("1");
        // One character stands in the line already, so LineRoom more make one too many. The 1
        // alone remains: the text is not cut to fit.
        reader->next = found(ClipboardReading::Found::Text, QString(LineRoom, '7'));
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(line->text(), "1");

        edit->setPlainText("1");
        reader->next = found(ClipboardReading::Found::Text, QString(IntroductionRoom, '7'));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->toPlainText(), "1");
    }

    void a_holder_that_does_not_answer_gets_no_paste()
    {
        line->setText("1");
        line->selectAll();
        // Unlike NoText, which clears a selection, this must leave both the text and its selection
        // alone.
        reader->next = found(ClipboardReading::Found::NoAnswer);
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(line->text(), "1");
        QVERIFY(line->hasSelectedText());
    }

    void what_the_program_holds_itself_qt_pastes()
    {
        QGuiApplication::clipboard()->setText("held here");
        // This reading carries no text, so what appears in the line can only have come from the
        // real clipboard.
        reader->next = found(ClipboardReading::Found::HeldHere);
        line->clear();
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(line->text(), "held here");
    }

    void a_box_that_takes_no_paste_is_not_read_for_one()
    {
        line->setReadOnly(true);
        edit->setReadOnly(true);
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        // Undo stands for a key that is not a paste, which must not cause a read either.
        QTest::keyClick(line, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(reader->reads, 0);
    }

    void the_menu_of_a_line_offers_paste_for_what_was_read()
    {
        line->setText("1");
        line->end(false);
        reader->next = found(ClipboardReading::Found::Text, "2");
        QMenu* menu = menuOf(line);
        QVERIFY(menu);
        // Opening the menu costs one read, made before Paste is chosen, since its result decides
        // whether the entry is enabled.
        QCOMPARE(reader->reads, 1);
        QAction* paste = entry(menu, "&Paste");
        QVERIFY(paste);
        QVERIFY(paste->isEnabled());
        QVERIFY(entry(menu, "&Undo") && entry(menu, "&Redo") && entry(menu, "Cu&t") &&
                entry(menu, "&Copy") && entry(menu, "Delete") && entry(menu, "Select All"));
        paste->trigger();
        QCOMPARE(line->text(), "12");
        // Nothing read, no Paste; no answer, none either.
        menu->close();
        reader->next = found(ClipboardReading::Found::NoText);
        // Each call opens a new menu, which takes up the reading set just before it.
        QVERIFY(!entry(menuOf(line), "&Paste")->isEnabled());
        reader->next = found(ClipboardReading::Found::NoAnswer);
        QVERIFY(!entry(menuOf(line), "&Paste")->isEnabled());
        QCOMPARE(line->text(), "12");
    }

    void the_menu_of_a_text_edit_offers_paste_where_the_box_takes_it()
    {
        window->activateWindow();
        edit->setFocus();
        // Activation comes from the window system and may take a while, so the focus is waited
        // for.
        QTRY_VERIFY(edit->hasFocus());
        edit->setPlainText("1");
        // setPlainText() leaves the caret at the start, where the pasted 2 would make "21".
        edit->moveCursor(QTextCursor::End);
        reader->next = found(ClipboardReading::Found::Text, "2");
        QMenu* menu = menuOf(edit);
        QVERIFY(menu);
        QAction* paste = entry(menu, "&Paste");
        QVERIFY(paste && paste->isEnabled());
        paste->trigger();
        QCOMPARE(edit->toPlainText(), "12");
        menu->close();
        reader->next = found(ClipboardReading::Found::NoText);
        QVERIFY(!entry(menuOf(edit), "&Paste")->isEnabled());
        // The box's room is checked as the Paste is chosen, as for Qt's.
        reader->next = found(ClipboardReading::Found::Text, QString(IntroductionRoom, '7'));
        entry(menuOf(edit), "&Paste")->trigger();
        QCOMPARE(edit->toPlainText(), "12");
    }
};

QTEST_MAIN(ClipboardGuardTest)
#include "clipboardguard_test.moc"
