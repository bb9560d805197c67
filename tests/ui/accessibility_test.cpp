// SPDX-License-Identifier: MIT
#include "tests/ui/scriptedsession.h"
#include "tests/uisupport/modaldriver.h"
#include "ui/qtdialogs.h"
#include "ui/thanks.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace totalres;

namespace {

// Checks what Qt's accessibility interfaces report for the windows, controls and boxes: names,
// roles, focus, checked state and value. Tests work on a fresh session, find controls by object
// name and click their way to a later state through reach(). The main window's dialogs are
// scripted, while the test of the boxes opens real ones and has a ModalDriver step close each. An
// object without an interface ends the run through qFatal, so callers use the returned pointer
// unchecked.
QAccessibleInterface* accessible(QObject* object)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    if (!face)
        qFatal("%s has no accessible interface", qPrintable(object->objectName()));
    return face;
}

} // namespace

// What a screen reader is told about each window, control and box.
class AccessibilityTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedSession> session;

    // The search goes through the whole tree below the window, so the option buttons are found
    // inside their frame too.
    QWidget* control(const QString& name) { return session->circuit.findChild<QWidget*>(name); }

    // The main window in one of its states, reached as a user reaches it.
    void reach(const QString& state)
    {
        if (state == "ready")
            return;
        // Queued before the clicks because Begin asks its questions while the click is being
        // handled. "100" is the only resistor and "0" ends the entry, which gives the 100 Ohms
        // read later.
        session->dialogs.answer({"100", "0"});
        QTest::mouseClick(control("Option1"), Qt::LeftButton);
        QTest::mouseClick(control("Command1"), Qt::LeftButton);
        if (state == "ready again")
            QTest::mouseClick(control("Command3"), Qt::LeftButton);
    }

private slots:
    void init()
    {
        // Qt Test calls init() before each test function and each data row, so no row sees the
        // state another one left.
        session = std::make_unique<ScriptedSession>();
        // A control has the focus only in an active window, so the focus tests depend on this
        // wait.
        QVERIFY(QTest::qWaitForWindowActive(&session->circuit));
    }

    void cleanup() { session.reset(); }

    // The roles are Qt's own for its stock controls; the names are ours.
    void every_control_has_a_name_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("Label1") << "Label1"
                                << "Finding Total Resistance";
        QTest::newRow("Frame1") << "Frame1"
                                << "Type Of Circuit";
        QTest::newRow("Option1") << "Option1"
                                 << "Series";
        QTest::newRow("Option2") << "Option2"
                                 << "Parallel";
        QTest::newRow("Command1") << "Command1"
                                  << "Begin";
        QTest::newRow("Command3") << "Command3"
                                  << "Another?";
        // The button's text is "End " with a blank at its end, which the name leaves out.
        QTest::newRow("Command2") << "Command2"
                                  << "End";
        // Text boxes have no caption that could serve as a name, as buttons and group boxes do.
        QTest::newRow("Text1") << "Text1"
                               << "Instructions";
        QTest::newRow("Text2") << "Text2"
                               << "Result";
    }

    void every_control_has_a_name()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        // QFETCH has declared a local variable called control, which hides the method; this->
        // reaches it.
        QCOMPARE(accessible(this->control(control))->text(QAccessible::Name), name);
    }

    void windows_and_the_menu_item_are_named()
    {
        QAccessibleInterface* window = accessible(&session->circuit);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), "Finding Total Resistance in a Circuit");

        QAccessibleInterface* menuBar = accessible(session->circuit.menuBar());
        QCOMPARE(menuBar->role(), QAccessible::MenuBar);
        QCOMPARE(menuBar->childCount(), 1);
        QCOMPARE(menuBar->child(0)->role(), QAccessible::MenuItem);
        // The item's text is "&About"; the mark for the shortcut key is not part of the name.
        QCOMPARE(menuBar->child(0)->text(QAccessible::Name), "About");

        Thanks thanks;
        thanks.show();
        QAccessibleInterface* farewell = accessible(&thanks);
        QCOMPARE(farewell->role(), QAccessible::Window);
        QCOMPARE(farewell->text(QAccessible::Name), "Thanks!");
        // This Command1 belongs to the Thanks window and is not the Begin button of the same name.
        QAccessibleInterface* goodBye = accessible(thanks.findChild<QPushButton*>("Command1"));
        QCOMPARE(goodBye->role(), QAccessible::Button);
        QCOMPARE(goodBye->text(QAccessible::Name), "Good-Bye");
    }

    // A screen reader announces the control that has the focus.
    void focus_is_announced_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("focused");
        QTest::newRow("ready: Series") << "ready"
                                       << "Option1";
        QTest::newRow("result: Another?") << "result"
                                          << "Command3";
        QTest::newRow("ready again: Series") << "ready again"
                                             << "Option1";
    }

    void focus_is_announced()
    {
        QFETCH(QString, state);
        QFETCH(QString, focused);
        reach(state);
        // Asks every listed control, so a second one that claims the focus fails too. In the
        // "result" row Command3 must say true and the other six false.
        for (const char* name :
             {"Option1", "Option2", "Command1", "Command3", "Command2", "Text1", "Text2"})
            QCOMPARE(bool(accessible(control(name))->state().focused), focused == name);
    }

    void option_buttons_report_being_checked()
    {
        QTest::mouseClick(control("Option2"), Qt::LeftButton);
        QVERIFY(accessible(control("Option2"))->state().checked);
        QVERIFY(!accessible(control("Option1"))->state().checked);
    }

    void result_line_is_read_as_the_value_of_its_box()
    {
        reach("result");
        QCOMPARE(accessible(control("Text2"))->text(QAccessible::Value),
                 "Total Resistance is 100 Ohms");
    }

    void boxes_are_named_by_their_caption_and_prompt()
    {
        QWidget owner;
        owner.show();
        // The steps only note what they see. QCOMPARE leaves its function by a plain return, which
        // a step that returns a QString cannot do.
        QString seenMessage;
        QString seenField;
        // Set up before the boxes open, since ShowMessage and AskText return only once their box
        // is closed. The first step takes the message, the second the question.
        ModalDriver driver({[&](QWidget* box) -> QString {
                                QAccessibleInterface* face = accessible(box);
                                seenMessage = face->text(QAccessible::Name);
                                qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
                                return face->role() == QAccessible::AlertMessage ? QString()
                                                                                 : "not an alert";
                            },
                            [&](QWidget* box) -> QString {
                                seenField = accessible(fieldOf(box))->text(QAccessible::Name);
                                // Closes the box as Cancel would; the text AskText returns is of
                                // no interest here.
                                qobject_cast<QDialog*>(box)->reject();
                                return {};
                            }});
        QtDialogs real(&owner);
        real.ShowMessage("Resistors cannot have negative values.  Redo.", MessageStyle::Stop,
                         "Input Error");
        real.AskText("What is the value of resistor  1?\n(Zero to end input)", 0, 0);
        // Checked first, because a step that failed explains an empty name better than the
        // comparisons below.
        QVERIFY2(driver.failures().isEmpty(), qPrintable(driver.failures()));
        QCOMPARE(seenMessage, "Input Error");
        QVERIFY2(seenField.startsWith("What is the value of resistor"), qPrintable(seenField));
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included after it; Qt
// Test finds the slots through it.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
