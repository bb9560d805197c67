// SPDX-License-Identifier: MIT
#include "calc/numbertext.h"
#include "calc/resistorentry.h"
#include "tests/uisupport/modaldriver.h"
#include "ui/circuit.h"
#include "ui/linefield.h"
#include "ui/pastesafetextedit.h"
#include "ui/qtdialogs.h"
#include "ui/questionbox.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <optional>

using namespace totalres;

namespace {

// A box of the program's that is up; none where there is none. The boxes are
// not modal to Qt: they block their owner through the type-ahead.
QDialog* shownBox()
{
    // The visibility check matters as much as the cast: a dialog that has closed may still exist
    // among the top-level widgets for a while, and counting it would send keys to a box that no
    // longer takes them. If several are up, the first in Qt's list is returned, in no promised
    // order.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QDialog*>(window); box && box->isVisible())
            return box;
    return nullptr;
}

// Types `keys` at once into the window of the first box to open, the way
// keys come from the platform: all of them before the program looks at any
// ('\r' is Return, '\x1b' Escape). The box's event loop takes them
// afterwards. `typed` says when they have been.
void typeAheadIntoFirstBox(QObject* context, const QString& keys, bool& typed)
{
    // Polls because the box opens later, inside a call that blocks the test function; this timer
    // fires from the event loop running there. The lambda keeps a reference to `typed`, so the
    // caller's flag must outlive the timer, which belongs to `context`.
    auto* waiting = new QTimer(context);
    QObject::connect(waiting, &QTimer::timeout, context, [waiting, keys, &typed] {
        QWidget* box = shownBox();
        if (!box || typed)
            return;
        // Once a box is found the timer is finished with. Deletion is deferred because this code
        // runs inside the timer's own signal; `typed` turns away a timeout that comes before the
        // deletion does.
        waiting->deleteLater();
        // Keys go to the native window rather than to the field, so Qt's focus handling picks the
        // receiver of each one. Sending them to a widget would bypass the very hand-over from box
        // to box that these tests check.
        QWindow* window = box->windowHandle();
        for (const QChar key : keys)
            QTest::keyClick(window, key.toLatin1());
        typed = true;
    });
    waiting->start(1);
}

// Rejects whatever box is still open after a while, so that a test whose keys
// went astray fails instead of waiting for them.
void rejectBoxesAfterTenSeconds(QObject* context)
{
    // Rejecting ends the wait of the blocked call, so control comes back to the test and its
    // comparisons fail there. The timer is dropped if `context` is destroyed first.
    QTimer::singleShot(10000, context, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QDialog*>(window); box && box->isVisible())
                box->reject();
    });
}

} // namespace

// The real message and input boxes, answered as a user would.
class QtDialogsTest : public QObject {
    Q_OBJECT

    QWidget owner;

private slots:
    // Qt Test runs this once, before the first test function. The one owner serves as the parent
    // of the boxes that the tests open through their own QtDialogs, so it has to be on screen
    // before any of them.
    void initTestCase()
    {
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
    }

    // Style and icon travel as plain ints, which test columns take without a registered metatype;
    // the style is cast back where the box is opened. The first row expects an empty caption to
    // give the program's name as the title.
    void message_box_shows_text_icon_and_caption_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::newRow("plain without caption") << int(MessageStyle::Plain) << ""
                                               << "Total Resistance" << int(QMessageBox::NoIcon);
        QTest::newRow("stop with caption") << int(MessageStyle::Stop) << "Input Error"
                                           << "Input Error" << int(QMessageBox::Critical);
    }

    // ShowMessage returns when its box has closed, so the driver with the step that inspects and
    // closes the box must exist before the call. An empty string from a step means success;
    // anything else is reported through failures() once the box has gone.
    void message_box_shows_text_icon_and_caption()
    {
        QFETCH(int, style);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QFETCH(int, icon);
        ModalDriver driver({[&](QWidget* box) -> QString {
            auto* message = qobject_cast<QMessageBox*>(box);
            if (!message)
                return "not a message box";
            // Findings are collected instead of checked with QCOMPARE, which would return from the
            // lambda without the string it owes. Collecting also lets the step reach the click on
            // OK after a mismatch, so the blocked call still ends.
            QString problem;
            if (message->windowTitle() != title)
                problem += "title " + message->windowTitle();
            // The tags in the message must come through as typed characters. Together with the
            // check for plain text below, this shows that a message containing markup is not
            // rendered as rich text.
            if (message->text() != "first line\nsecond <b>line</b>")
                problem += " text " + message->text();
            if (message->textFormat() != Qt::PlainText)
                problem += " rich text";
            if (message->icon() != icon)
                problem += " icon";
            if (message->buttons().size() != 1 || !message->button(QMessageBox::Ok))
                problem += " buttons";
            if (message->parentWidget() != &owner)
                problem += " owner";
            // Room for the caption in a window manager's title bar, as the
            // input box has.
            if (message->width() < 280)
                problem += QString(" %1 px wide").arg(message->width());
            message->button(QMessageBox::Ok)->click();
            return problem;
        }});
        QtDialogs dialogs(&owner);
        dialogs.ShowMessage("first line\nsecond <b>line</b>", MessageStyle(style),
                            caption.toStdString());
        QVERIFY2(driver.failures().isEmpty(), qPrintable(driver.failures()));
    }

    // The position passed to AskText is not in pixels: 2250 and 3500 are expected at 150 and 233,
    // a fifteenth of each (3500 / 15 = 233.33). The prompt keeps its line break, and the field
    // must start empty.
    void input_box_asks_at_its_place()
    {
        ModalDriver driver({[&](QWidget* box) -> QString {
            auto* input = qobject_cast<QuestionBox*>(box);
            if (!input || !fieldOf(box))
                return "not an input box";
            QString problem;
            if (input->windowTitle() != "Total Resistance")
                problem += "title " + input->windowTitle();
            if (input->prompt() != "What is the value?\n(Zero to end input)")
                problem += " prompt " + input->prompt();
            if (!fieldOf(box)->text().isEmpty())
                problem += " field not empty";
            if (input->pos() != QPoint(150, 233))
                problem += QString(" at %1,%2").arg(input->pos().x()).arg(input->pos().y());
            if (input->parentWidget() != &owner)
                problem += " owner";
            // The inspection is over, so the box is simply dismissed; what AskText returns is of
            // no interest to this test.
            input->reject();
            return problem;
        }});
        QtDialogs dialogs(&owner);
        dialogs.AskText("What is the value?\n(Zero to end input)", 2250, 3500);
        QVERIFY2(driver.failures().isEmpty(), qPrintable(driver.failures()));
    }

    // Two ways to accept and three to give up. The latter all expect the empty string, so a caller
    // of AskText cannot tell Cancel, Escape and the close box apart.
    void input_box_answers_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("answer");
        QTest::newRow("OK button") << "ok"
                                   << "4.7";
        QTest::newRow("Enter key") << "enter"
                                   << "4.7";
        QTest::newRow("Cancel button") << "cancel"
                                       << "";
        QTest::newRow("Escape key") << "escape"
                                    << "";
        QTest::newRow("close box") << "close"
                                   << "";
    }

    void input_box_answers()
    {
        QFETCH(QString, how);
        QFETCH(QString, answer);
        ModalDriver driver({[&](QWidget* box) -> QString {
            auto* field = fieldOf(box);
            auto* buttons = box->findChild<QDialogButtonBox*>();
            if (!field || !buttons)
                return "not an input box";
            // The same text is typed whichever way the box is left. For the three ways of giving
            // up, the empty answer then shows that the typed 4.7 was discarded, not merely that
            // nothing had been entered.
            QTest::keyClicks(field, "4.7");
            if (how == "ok")
                buttons->button(QDialogButtonBox::Ok)->click();
            else if (how == "enter")
                QTest::keyClick(field, Qt::Key_Return);
            else if (how == "cancel")
                buttons->button(QDialogButtonBox::Cancel)->click();
            else if (how == "escape")
                QTest::keyClick(field, Qt::Key_Escape);
            else
                box->close();
            return {};
        }});
        QtDialogs dialogs(&owner);
        const std::string typed = dialogs.AskText("?", 0, 0);
        QVERIFY2(driver.failures().isEmpty(), qPrintable(driver.failures()));
        QCOMPARE(QString::fromStdString(typed), answer);
    }

    // A paste goes in whole where it fits, the number after any number of
    // blanks the field has room for; beyond the room it is refused whole, and
    // the field keeps what was typed before it.
    void input_box_takes_a_paste_whole_or_not_at_all_data()
    {
        // The pasted text is the blanks plus one digit, so its length is one more than this
        // column: LineRoom - 7 characters in the first row, which fits, and LineRoom + 1 in the
        // second, one too many. The refused rows expect the 7 that the field held before.
        QTest::addColumn<int>("blanks");
        QTest::addColumn<QString>("answer");
        QTest::newRow("within the room") << LineRoom - 8 << QString(LineRoom - 8, ' ') + "5";
        QTest::newRow("beyond the room") << LineRoom << "7";
        QTest::newRow("ten times the room") << 10 * LineRoom << "7";
    }

    void input_box_takes_a_paste_whole_or_not_at_all()
    {
        QFETCH(int, blanks);
        QFETCH(QString, answer);
        const QString pasted = QString(blanks, ' ') + "5";
        ModalDriver driver({[&](QWidget* box) -> QString {
            auto* field = fieldOf(box);
            if (!field)
                return "not an input box";
            // The 7 is selected so that the insertion would replace it, and a refusal has to leave
            // it in place. A field that removed the selection before measuring the new text would
            // come back empty, and one that cut the text to fit would come back with blanks.
            field->clear();
            field->insert("7");
            field->selectAll();
            field->insert(pasted);
            okButtonOf(box)->click();
            return {};
        }});
        QtDialogs dialogs(&owner);
        const std::string typed = dialogs.AskText("?", 0, 0);
        QVERIFY2(driver.failures().isEmpty(), qPrintable(driver.failures()));
        QCOMPARE(QString::fromStdString(typed), answer);
    }

    // Whatever the clipboard holds, a paste leaves the box answering, and
    // only text goes into the field.
    void input_box_takes_any_paste_data()
    {
        // Each row types 4 first. Clipboard contents without text must leave it at 4, while the
        // text 7 is added behind it and gives 47. Both paste shortcuts run through the same four
        // cases.
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("shiftInsert");
        QTest::addColumn<QString>("answer");
        for (bool shiftInsert : {false, true}) {
            const char* way = shiftInsert ? "Shift+Insert" : "Ctrl+V";
            QTest::addRow("%s, no data", way) << "none" << shiftInsert << "4";
            QTest::addRow("%s, empty data", way) << "empty" << shiftInsert << "4";
            QTest::addRow("%s, unknown type", way) << "unknown" << shiftInsert << "4";
            QTest::addRow("%s, text", way) << "text" << shiftInsert << "47";
        }
    }

    void input_box_takes_any_paste()
    {
        QFETCH(QString, data);
        QFETCH(bool, shiftInsert);
        QFETCH(QString, answer);
        QClipboard* clipboard = QGuiApplication::clipboard();
        // The clipboard is shared by the whole program and keeps its contents between rows, so it
        // is emptied first. The "none" row stops there; the "empty" row goes on to set a data
        // object that has no format in it, which is a different case for the field.
        clipboard->clear();
        if (data != "none") {
            auto* mime = new QMimeData;
            if (data == "unknown")
                mime->setData("application/x-unknown", QByteArray(16, '\x7f'));
            else if (data == "text")
                mime->setText("7");
            // The clipboard takes ownership of the data object, so it must not be deleted here.
            clipboard->setMimeData(mime);
        }
        ModalDriver driver({[&](QWidget* box) -> QString {
            auto* field = fieldOf(box);
            if (!field)
                return "not an input box";
            QTest::keyClicks(field, "4");
            if (shiftInsert)
                QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
            else
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            // Return comes after the paste on purpose: the box closes with an answer only if it
            // still handles keys once the paste has been dealt with.
            QTest::keyClick(field, Qt::Key_Return);
            return {};
        }});
        QtDialogs dialogs(&owner);
        const std::string typed = dialogs.AskText("?", 0, 0);
        QVERIFY2(driver.failures().isEmpty(), qPrintable(driver.failures()));
        QCOMPARE(QString::fromStdString(typed), answer);
    }

    // Every key typed after an answer belongs to what comes next, however
    // fast it comes: the next question, or the error box, whose Return
    // closes it.
    void answers_typed_ahead_reach_their_boxes_data()
    {
        // In the second row the first Return gives -5, which is refused, and the second closes the
        // error box; 5 and 0 then answer the questions that follow, for a total of 5. In the third
        // row Escape ends the input as a zero does, leaving 100 + 220 = 320.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("line");
        QTest::newRow("100, 220, 330, 0") << "100\r220\r330\r0\r"
                                          << "Total Resistance is 650 Ohms";
        QTest::newRow("-5, Return on the error box, 5, 0") << "-5\r\r5\r0\r"
                                                           << "Total Resistance is 5 Ohms";
        QTest::newRow("100, 220, Escape") << "100\r220\r\x1b"
                                          << "Total Resistance is 320 Ohms";
    }

    // No ModalDriver is used here, since the boxes must be served by the queued keys alone. Both
    // timers are set before FindTotal, which does not return until the last question is answered.
    // A key lost or delivered to the wrong box changes the total or leaves a box for the
    // ten-second timer to reject.
    void answers_typed_ahead_reach_their_boxes()
    {
        QFETCH(QString, keys);
        QFETCH(QString, line);
        QtDialogs dialogs(&owner);
        ResistorTable table{};
        bool typed = false;
        typeAheadIntoFirstBox(&owner, keys, typed);
        rejectBoxesAfterTenSeconds(&owner);
        const std::string result = FindTotal(CircuitKind::Series, table, dialogs, ",");
        QVERIFY(typed);
        QCOMPARE(QString::fromStdString(result), line);
    }

    // Tab and Shift+Tab from every control of the input box and of a
    // message box move along the box's order and type no tab in the field.
    void tab_from_every_control_of_a_box_moves_along_its_order_data()
    {
        QTest::addColumn<bool>("question");
        QTest::newRow("the input box") << true;
        QTest::newRow("a message box") << false;
    }

    void tab_from_every_control_of_a_box_moves_along_its_order()
    {
        QFETCH(bool, question);
        // Checks a closed ring: Tab from the last control leads to the first, and Shift+Tab from
        // the first to the last. The step back adds n before taking the remainder, so the index
        // stays in range: with three controls, going back from 0 gives (0 + 3 - 1) % 3 = 2.
        const auto walk = [](const QList<QWidget*>& order) -> QString {
            const auto n = order.size();
            for (qsizetype i = 0; i < n; ++i) {
                for (const bool back : {false, true}) {
                    // Focus is set anew before each key, so every move is judged by itself and
                    // does not depend on where the previous one ended.
                    order[i]->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(order[i], Qt::Key_Tab,
                                    back ? Qt::ShiftModifier : Qt::NoModifier);
                    QWidget* expected = order[back ? (i + n - 1) % n : (i + 1) % n];
                    if (QApplication::focusWidget() != expected)
                        return QString("%1 from %2 went to %3")
                            .arg(back ? "Shift+Tab" : "Tab", order[i]->metaObject()->className(),
                                 QApplication::focusWidget()
                                     ? QApplication::focusWidget()->metaObject()->className()
                                     : "nothing");
                }
            }
            return {};
        };
        const ModalDriver::Step walkTheInputBox = [&](QWidget* box) -> QString {
            auto* buttons = box->findChild<QDialogButtonBox*>();
            QLineEdit* field = fieldOf(box);
            if (!field || !buttons)
                return "not an input box";
            // The keyboard goes where the box has it once it is active.
            if (!QTest::qWaitForWindowActive(box))
                return "the input box never became active";
            // The buttons stand as the platform orders them.
            QList<QWidget*> order{field};
            // The list from buttons() need not follow the layout, so the buttons are sorted by
            // their x position, from left to right. The sort starts behind the field, which has to
            // stay first; the x values are comparable because the buttons share one parent.
            for (QAbstractButton* button : buttons->buttons())
                order << button;
            std::sort(order.begin() + 1, order.end(),
                      [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
            QString found = walk(order);
            // Wrong focus alone would not reveal a tab character that the field accepted on the
            // way, so the text is looked at as well.
            if (field->text().contains('\t'))
                found += "; a tab in the field";
            okButtonOf(box)->click();
            return found;
        };
        const ModalDriver::Step walkTheMessageBox = [&](QWidget* box) -> QString {
            auto* message = qobject_cast<QMessageBox*>(box);
            if (!message)
                return "not a message box";
            if (!QTest::qWaitForWindowActive(box))
                return "the message box never became active";
            // With OK as the sole control the ring has one member, and both (0 + 1) % 1 and (0 + 1
            // - 1) % 1 give 0: Tab and Shift+Tab must each leave the focus on the button.
            QString found = walk({message->button(QMessageBox::Ok)});
            message->button(QMessageBox::Ok)->click();
            return found;
        };
        ModalDriver driver({question ? walkTheInputBox : walkTheMessageBox});
        QtDialogs dialogs(&owner);
        if (question)
            dialogs.AskText("?", 0, 0);
        else
            dialogs.ShowMessage("!", MessageStyle::Plain, "");
        QVERIFY2(driver.failures().isEmpty(), qPrintable(driver.failures()));
    }

    // Keys typed after the last answer go to the main window once the input
    // box has gone: here Space presses Another?, which has the focus.
    void keys_after_the_last_answer_reach_the_main_window()
    {
        Circuit circuit;
        circuit.Load();
        circuit.show();
        QVERIFY(QTest::qWaitForWindowActive(&circuit));
        QTest::mouseClick(circuit.findChild<QRadioButton*>("Option1"), Qt::LeftButton);
        bool typed = false;
        // The last character is the Space meant for the main window. It is queued together with
        // the answers, while the first input box is still open, so it must outlast three questions
        // without being taken by any of them.
        typeAheadIntoFirstBox(&circuit, "100\r220\r0\r ", typed);
        rejectBoxesAfterTenSeconds(&circuit);
        QTest::mouseClick(circuit.findChild<QPushButton*>("Command1"), Qt::LeftButton);

        auto* text2 = circuit.findChild<QLineEdit*>("Text2");
        // The result is read straight after the click, before the test runs the event loop again.
        // The checks below then wait for the Space to arrive: it hides Command3 and Text2 and
        // leaves Command1 enabled.
        QCOMPARE(text2->text(), "Total Resistance is 320 Ohms");
        QTRY_VERIFY(!circuit.findChild<QPushButton*>("Command3")->isVisible());
        QVERIFY(!text2->isVisible());
        QVERIFY(circuit.findChild<QPushButton*>("Command1")->isEnabled());
    }

    void whole_calculation_through_the_real_boxes()
    {
        Circuit circuit;
        circuit.Load();
        circuit.show();
        QVERIFY(QTest::qWaitForWindowActive(&circuit));
        QTest::mouseClick(circuit.findChild<QRadioButton*>("Option2"), Qt::LeftButton);

        QStringList prompts;
        // Builds a step that notes the prompt before answering. The text is copied into the step,
        // which runs after this call has ended, while the prompts are shared by reference and so
        // are declared ahead of the driver.
        auto answer = [&](const QString& text) {
            return [&prompts, text](QWidget* box) -> QString {
                if (auto* input = qobject_cast<QuestionBox*>(box))
                    prompts << input->prompt();
                return typeAndAccept(text)(box);
            };
        };
        auto refusal = [](QWidget* box) -> QString {
            auto* message = qobject_cast<QMessageBox*>(box);
            if (!message || message->windowTitle() != "Input Error" ||
                message->icon() != QMessageBox::Critical)
                return "expected the Input Error box";
            message->button(QMessageBox::Ok)->click();
            return {};
        };
        // Five boxes are expected but just four prompts, because the refusal is a message box. The
        // refused -5 does not count as a resistor: question 2 is asked twice before question 3,
        // and 100 parallel to 100 gives 50.
        ModalDriver driver({answer("100"), answer("-5"), refusal, answer("100"), answer("0")});
        QTest::mouseClick(circuit.findChild<QPushButton*>("Command1"), Qt::LeftButton);

        QVERIFY2(driver.failures().isEmpty(), qPrintable(driver.failures()));
        const QString second = "What is the value of resistor  2?\n(Zero to end input)";
        QCOMPARE(prompts,
                 QStringList({"What is the value of resistor  1?\n(Zero to end input)", second,
                              second, "What is the value of resistor  3?\n(Zero to end input)"}));
        QCOMPARE(circuit.findChild<QLineEdit*>("Text2")->text(), "Total Resistance is 50 Ohms");
    }

    // Each question starts with an empty field and nothing to undo or redo:
    // no undo, redo or context menu brings back an answer typed for another
    // question, the one asked again after a refusal included, or for an
    // earlier calculation. Undo within the answer being typed still works.
    void no_earlier_answer_comes_back_by_undo_or_redo()
    {
        Circuit circuit;
        circuit.Load();
        circuit.show();
        QVERIFY(QTest::qWaitForWindowActive(&circuit));

        // Tries every way back in the fresh field, then types the answer,
        // takes it back and brings it again before it is given.
        const auto answer = [](const QString& text) {
            return [text](QWidget* box) -> QString {
                QLineEdit* field = fieldOf(box);
                if (!field)
                    return "expected an input box";
                QString problem;
                if (!field->text().isEmpty())
                    problem += "the field holds '" + field->text() + "';";
                if (field->isUndoAvailable() || field->isRedoAvailable())
                    problem += " something to undo or redo, which the context menu offers;";
                // Redo has different shortcuts on different platforms, so both common ones are
                // tried along with undo. The text is checked after each, so that the report names
                // the shortcut that brought something back.
                for (const QKeySequence& back :
                     {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y),
                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}) {
                    QTest::keySequence(field, back);
                    if (!field->text().isEmpty())
                        problem += " " + back.toString() + " brought back '" + field->text() + "';";
                }
                // Starts the second half from an empty field even if a shortcut above restored
                // something, so one failure does not also spoil the answer and the totals. The
                // typed digits count as a single undo step: one undo must remove 333 entirely, and
                // one redo must bring it all back.
                field->clear();
                QTest::keyClicks(field, text);
                QTest::keySequence(field, QKeySequence::Undo);
                if (!field->text().isEmpty())
                    problem += " undo left '" + field->text() + "' of '" + text + "';";
                QTest::keySequence(field, QKeySequence::Redo);
                if (field->text() != text)
                    problem += " redo gave '" + field->text() + "' for '" + text + "';";
                QTest::keyClick(field, Qt::Key_Return);
                return problem;
            };
        };
        const auto refusal = [](QWidget* box) -> QString {
            auto* message = qobject_cast<QMessageBox*>(box);
            if (!message)
                return "expected the refusal";
            message->button(QMessageBox::Ok)->click();
            return {};
        };
        // The steps run in the order in which the boxes open. The first six belong to the first
        // calculation, 111 + 222 + 333 = 666 with -5 refused in between; the last two belong to
        // the second, which must start as clean as the first.
        ModalDriver driver({answer("111"), answer("222"), answer("-5"), refusal, answer("333"),
                            answer("0"), answer("44"), answer("0")});

        auto* series = circuit.findChild<QRadioButton*>("Option1");
        auto* begin = circuit.findChild<QPushButton*>("Command1");
        auto* text2 = circuit.findChild<QLineEdit*>("Text2");
        QTest::mouseClick(series, Qt::LeftButton);
        QTest::mouseClick(begin, Qt::LeftButton);
        QCOMPARE(text2->text(), "Total Resistance is 666 Ohms");
        QTest::mouseClick(circuit.findChild<QPushButton*>("Command3"), Qt::LeftButton);
        QTest::mouseClick(series, Qt::LeftButton);
        QTest::mouseClick(begin, Qt::LeftButton);
        QCOMPARE(text2->text(), "Total Resistance is 44 Ohms");
        QVERIFY2(driver.failures().isEmpty(), qPrintable(driver.failures()));
    }

    void whole_session_by_keyboard_alone()
    {
        Circuit circuit;
        circuit.Load();
        circuit.show();
        QVERIFY(QTest::qWaitForWindowActive(&circuit));
        // A window gets the keyboard back a moment after a box closes. Qt
        // counts a window active while a box over it is, so the active
        // window itself is waited for.
        QWidget* window = &circuit;
        // Keys go to whichever widget has the focus, so a wrong tab order shows up as a wrong
        // result. `window` is captured by reference, which lets the same helper serve the closing
        // window later on. A window that does not become active aborts the run, as a lambda cannot
        // fail the test by returning from it.
        auto key = [&window](int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            if (!QTest::qWaitFor([&window] { return QApplication::activeWindow() == window; }))
                qFatal("%s did not become active", qPrintable(window->objectName()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), modifiers);
        };
        // Keys go to the box's field and to its OK button, where its focus
        // rests; whether the platform has activated the box yet is its own
        // affair.
        auto typeInBox = [](const QString& text) {
            return [text](QWidget* box) -> QString {
                auto* field = fieldOf(box);
                if (!field)
                    return "expected an input box";
                QTest::keyClicks(field, text);
                QTest::keyClick(field, Qt::Key_Return);
                return {};
            };
        };
        auto pressEnterOn = [](const QString& firstLine) {
            return [firstLine](QWidget* box) -> QString {
                auto* message = qobject_cast<QMessageBox*>(box);
                if (!message || !message->text().startsWith(firstLine) ||
                    !message->button(QMessageBox::Ok))
                    return "expected the box starting " + firstLine;
                QTest::keyClick(message->button(QMessageBox::Ok), Qt::Key_Return);
                return {};
            };
        };
        // Three questions and then one message box, which Alt+A opens further down. That step
        // compares just the beginning of the message and closes it with Return on its OK button.
        ModalDriver driver(
            {typeInBox("100"), typeInBox("100"), typeInBox("0"), pressEnterOn("Strandel")});

        key(Qt::Key_Down); // from Series to Parallel
        key(Qt::Key_Space);
        QVERIFY(circuit.findChild<QRadioButton*>("Option2")->isChecked());
        key(Qt::Key_Tab); // Begin
        key(Qt::Key_Space);
        auto* text2 = circuit.findChild<QLineEdit*>("Text2");
        QCOMPARE(text2->text(), "Total Resistance is 50 Ohms");
        // The input box goes once the program is back in its event loop.
        QVERIFY(QTest::qWaitForWindowActive(&circuit));
        QTRY_VERIFY(!shownBox());
        // The calculation must leave the focus on Command3, since the Space below is sent to the
        // focused widget without naming it.
        QCOMPARE(QApplication::focusWidget()->objectName(), "Command3");
        key(Qt::Key_A, Qt::AltModifier);
        key(Qt::Key_Space); // Another?, which has the focus
        QVERIFY(!text2->isVisible());
        QVERIFY2(driver.failures().isEmpty(), qPrintable(driver.failures()));

        // Two tabs have to lead from where the reset left the focus to Command2; the object name
        // is checked before Return is sent, because that key closes the main window.
        key(Qt::Key_Tab); // Begin
        key(Qt::Key_Tab); // End
        QCOMPARE(QApplication::focusWidget()->objectName(), "Command2");
        key(Qt::Key_Return);
        QTRY_VERIFY(!circuit.isVisible());
        QTRY_VERIFY(QApplication::activeWindow());
        QWidget* thanks = QApplication::activeWindow();
        QCOMPARE(thanks->objectName(), "Thanks");
        // Redirects the key helper, which would otherwise go on waiting for the main window that
        // has just been hidden.
        window = thanks;
        // Both timers are set before exec(), which blocks. The first presses Space in the closing
        // window once the loop runs, and that has to end the program with code 0. If it does not,
        // the second ends the loop after five seconds with code 1, so the comparison fails instead
        // of hanging.
        QTimer::singleShot(0, thanks, [&] { key(Qt::Key_Space); });
        QTimer::singleShot(5000, thanks, [] { QCoreApplication::exit(1); });
        QCOMPARE(QApplication::exec(), 0);
    }
};

QTEST_MAIN(QtDialogsTest)
#include "qtdialogs_test.moc"
