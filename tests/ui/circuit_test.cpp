// SPDX-License-Identifier: MIT
#include "tests/ui/scriptedsession.h"
#include "version.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include <memory>

using namespace totalres;

namespace {

// Drives the main window with simulated clicks and keys and checks what it shows, enables and
// focuses as it goes from ready to a result and back. init builds a new session for each test
// function and each data row, and cleanup fails the test if the questions asked and the scripted
// answers did not match. Answers have to be queued before Begin is pressed, because the questions
// are asked while the click or key is still being handled. The result can therefore be checked on
// the next line, without waiting.
constexpr char IntroductoryText[] =
    "This program will allow you to enter up to four resistor values, and then \n"
    "calculate the total resistance of the  circuit.  It will check data entry to \n"
    "insure all input is acceptable. \n";

} // namespace

// The main window driven through a scripted Dialogs: every state and every
// transition between them.
class CircuitTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedSession> session;

    // Finds a control by its object name and class. A missing one ends the whole test program
    // through qFatal, so callers use the pointer without a null check. The control belongs to the
    // session's window: do not keep the pointer beyond cleanup.
    template <typename Control> Control* control(const char* name)
    {
        // findChild searches all levels below the window, so the option buttons inside the frame
        // are found as well.
        auto* found = session->circuit.findChild<Control*>(name);
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QRadioButton* option1() { return control<QRadioButton>("Option1"); }
    QRadioButton* option2() { return control<QRadioButton>("Option2"); }
    // The numbers do not run from left to right: Command3 (Another?) stands between Command1
    // (Begin) and Command2 (End).
    QPushButton* begin() { return control<QPushButton>("Command1"); }
    QPushButton* another() { return control<QPushButton>("Command3"); }
    QPushButton* end() { return control<QPushButton>("Command2"); }
    QTextEdit* text1() { return control<QTextEdit>("Text1"); }
    QLineEdit* text2() { return control<QLineEdit>("Text2"); }

    // Takes the window from ready to a result. The answers must carry the entry to its end, as the
    // 0 does in {"100", "220", "0"}; one too few or too many is reported in cleanup.
    void calculate(QRadioButton* option, std::vector<std::string> answers)
    {
        session->dialogs.answer(std::move(answers));
        QTest::mouseClick(option, Qt::LeftButton);
        QTest::mouseClick(begin(), Qt::LeftButton);
    }

    // What differs from a ready window, or the empty text: the caller checks
    // it, so that a difference ends the test itself.
    QString unreadiness()
    {
        // Collects all differences instead of stopping at the first, so a failure reads, for
        // example, "Text1 hidden, Begin disabled".
        QStringList wrong;
        // isVisible is also false for a control whose window is hidden, so a closed window counts
        // as not ready.
        if (!text1()->isVisible())
            wrong << "Text1 hidden";
        if (text2()->isVisible())
            wrong << "Text2 shown";
        if (!begin()->isEnabled())
            wrong << "Begin disabled";
        if (another()->isVisible())
            wrong << "Another? shown";
        if (option1()->isChecked())
            wrong << "Series selected";
        if (option2()->isChecked())
            wrong << "Parallel selected";
        return wrong.join(", ");
    }

private slots:
    void init()
    {
        session = std::make_unique<ScriptedSession>();
        // Focus and key checks need the active window: before that, QApplication::focusWidget()
        // does not name the expected control.
        QVERIFY(QTest::qWaitForWindowActive(&session->circuit));
    }

    // Runs after each test function and data row, and so checks the script even where the test
    // itself looks only at the window.
    void cleanup()
    {
        const std::vector<std::string> problems = session->dialogs.problems();
        // The message argument can be evaluated even when the check holds, so front() must not be
        // reached for an empty list. The list is a named variable because c_str() points into it.
        QVERIFY2(problems.empty(), problems.empty() ? "" : problems.front().c_str());
        session.reset();
    }

    void opens_ready_with_the_introduction()
    {
        QCOMPARE(session->circuit.windowTitle(), "Finding Total Resistance in a Circuit");
        // Compared character for character: the blanks before the line breaks, the double blank
        // before "circuit" and the last line break all count.
        QCOMPARE(text1()->toPlainText(), IntroductoryText);
        QCOMPARE(text1()->alignment(), Qt::Alignment(Qt::AlignHCenter));
        // Text2 is hidden at this point, but its content is fixed too: one blank, not the empty
        // text.
        QCOMPARE(text2()->text(), " ");
        QCOMPARE(control<QLabel>("Label1")->text(), "Finding Total Resistance");
        QCOMPARE(control<QGroupBox>("Frame1")->title(), "Type Of Circuit");
        QCOMPARE(option1()->text(), "Series");
        QCOMPARE(option2()->text(), "Parallel");
        QCOMPARE(begin()->text(), "Begin");
        QCOMPARE(another()->text(), "Another?");
        QCOMPARE(end()->text(), "End ");
        QVERIFY(end()->isVisible());
        QVERIFY2(unreadiness().isEmpty(), qPrintable(unreadiness()));
        QCOMPARE(QApplication::focusWidget(), option1());
    }

    void controls_stand_at_their_places_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        // How the frame draws its caption and line is the style's: where
        // its inside starts lower, the options move down by as much and the
        // frame grows by as much.
        QTest::addColumn<bool>("followsTheFrame");
        QTest::newRow("Label1") << "Label1" << QRect(32, 8, 377, 33) << false;
        QTest::newRow("Frame1") << "Frame1" << QRect(128, 48, 185, 65) << true;
        // Positions count from the parent's corner. Option1 at (40, 16) in a frame at (128, 48)
        // stands at (168, 64) in the frame's own parent.
        QTest::newRow("Option1 in the frame") << "Option1" << QRect(40, 16, 105, 17) << true;
        QTest::newRow("Option2 in the frame") << "Option2" << QRect(40, 32, 105, 25) << true;
        QTest::newRow("Command1") << "Command1" << QRect(48, 120, 105, 33) << false;
        QTest::newRow("Command3") << "Command3" << QRect(176, 120, 97, 33) << false;
        QTest::newRow("Command2") << "Command2" << QRect(296, 120, 105, 33) << false;
        QTest::newRow("Text1") << "Text1" << QRect(40, 160, 369, 81) << false;
        QTest::newRow("Text2") << "Text2" << QRect(40, 248, 369, 25) << false;
    }

    void controls_stand_at_their_places()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(bool, followsTheFrame);
        if (followsTheFrame) {
            // At an inside top of 16 or less nothing moves, as max keeps the shift from going
            // negative. At a top of 20 the shift is 4: Frame1 grows from 65 to 69 in height,
            // Option1 goes from y 16 to 20 and Option2 from 32 to 36.
            const int below = std::max(0, control<QWidget>("Frame1")->contentsRect().top() - 16);
            geometry = name == "Frame1" ? geometry.adjusted(0, 0, 0, below)
                                        : geometry.translated(0, below);
        }
        QCOMPARE(control<QWidget>(qPrintable(name))->geometry(), geometry);
    }

    void inner_area_below_the_menu_bar_is_placed_and_sized()
    {
        QWidget* inner = session->circuit.centralWidget();
        QCOMPARE(inner->size(), QSize(446, 276));
        // In screen coordinates, so the place of the window and the height of the menu bar both go
        // into this value.
        QCOMPARE(inner->mapToGlobal(QPoint(0, 0)), QPoint(108, 117));
        // bottom() is the last row inside the menu bar, so an inner area that starts on the very
        // next row passes.
        QVERIFY(session->circuit.menuBar()->geometry().bottom() < inner->geometry().top());
    }

    void about_is_a_menu_bar_item_without_a_submenu()
    {
        const QList<QAction*> items = session->circuit.menuBar()->actions();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.front()->text(), "&About");
        // Without a submenu the item acts by itself when it is triggered.
        QCOMPARE(items.front()->menu(), nullptr);
    }

    void tab_key_follows_the_tab_order_and_passes_the_introduction_by()
    {
        // Text2 and Another? take part once a result shows them; Begin is
        // disabled then. The option buttons are one stop, as a group is on
        // every desktop; the arrow keys move between them.
        calculate(option1(), {"1", "0"});
        QList<QWidget*> order{QApplication::focusWidget()};
        // Four stops and four Tabs: the last must lead back to Another?, so an extra or a missing
        // stop changes the list.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget();
        }
        const QList<QWidget*> expected{another(), option1(), end(), text2(), another()};
        QCOMPARE(order, expected);

        // Tab enters the group at Series and Down goes on to Parallel. Shift+Tab must then leave
        // the group in one step, without a stop at Series.
        QTest::keyClick(another(), Qt::Key_Tab);
        QTest::keyClick(option1(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), option2());
        QTest::keyClick(option2(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), another());
    }

    // Tab and Shift+Tab from every control, the text boxes included, move
    // along the order, before a result and with one, and type no tab.
    void tab_from_every_control_moves_along_the_order_data()
    {
        QTest::addColumn<bool>("withResult");
        QTest::newRow("before a result") << false;
        QTest::newRow("with a result") << true;
    }

    void tab_from_every_control_moves_along_the_order()
    {
        QFETCH(bool, withResult);
        if (withResult)
            calculate(option1(), {"1", "0"});
        // The introduction is reached by a click and left by the keys.
        const QList<QWidget*> order = withResult
                                          ? QList<QWidget*>{another(), option1(), end(), text2()}
                                          : QList<QWidget*>{option1(), begin(), end()};
        const auto n = order.size();
        // The order is a ring. With n = 4, Tab from the last (i = 3) leads to (3 + 1) % 4 = 0, and
        // Shift+Tab from the first to (0 + 4 - 1) % 4 = 3; adding n keeps the index from going
        // negative.
        for (qsizetype i = 0; i < n; ++i) {
            order[i]->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(order[i], Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[(i + 1) % n]);
            // The focus is put back, so that the backward step is tested from the same control and
            // not from where Tab led.
            order[i]->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(order[i], Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), order[(i + n - 1) % n]);
        }
        // Text1 is hidden while a result shows, so the checks below apply only before one.
        if (withResult) {
            QVERIFY(!text2()->text().contains('\t'));
            return;
        }
        for (const auto modifier : {Qt::NoModifier, Qt::ShiftModifier}) {
            // The click goes to the viewport, the child widget that receives a text edit's mouse
            // events.
            QTest::mouseClick(text1()->viewport(), Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), text1());
            QTest::keyClick(text1(), Qt::Key_Tab, modifier);
            // Only leaving is checked, not the destination, since Text1 is not a stop in the
            // order.
            QVERIFY(QApplication::focusWidget() != text1());
        }
        QVERIFY(!text1()->toPlainText().contains('\t'));
    }

    // Enter presses the button that has the keyboard, as Space does, and no
    // button is pressed for Enter elsewhere: none is the window's default.
    void enter_presses_the_focused_button_only_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("Begin") << "Command1";
        QTest::newRow("Another?") << "Command3";
        QTest::newRow("End") << "Command2";
        // This row and the next are controls other than push buttons, where Enter must do nothing.
        QTest::newRow("Series") << "Option1";
        QTest::newRow("Text1") << "Text1";
    }

    void enter_presses_the_focused_button_only()
    {
        QFETCH(QString, focus);
        // Another? is shown only with a result, so this row needs a calculation first.
        if (focus == "Command3")
            calculate(option1(), {"5", "0"});
        else
            QTest::mouseClick(option1(), Qt::LeftButton);
        // Only this row may queue answers here; in the others they would stay unused and fail in
        // cleanup.
        if (focus == "Command1")
            session->dialogs.answer({"5", "0"});
        // Compared with a count taken here, not with zero, because the Another? row has already
        // recorded the questions of its calculation.
        const std::size_t boxesBefore = session->dialogs.calls().size();
        auto* target = control<QWidget>(qPrintable(focus));
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key_Return);

        const bool asked = session->dialogs.calls().size() > boxesBefore;
        if (focus == "Command1") {
            QVERIFY(asked);
            QCOMPARE(text2()->text(), "Total Resistance is 5 Ohms");
        } else if (focus == "Command3") {
            QVERIFY(!asked);
            QVERIFY2(unreadiness().isEmpty(), qPrintable(unreadiness()));
        } else if (focus == "Command2") {
            QVERIFY(!asked);
            // Waits for the window to hide, as that may come after the key press has returned.
            QTRY_VERIFY(!session->circuit.isVisible());
        } else {
            QVERIFY(!asked);
            QVERIFY(session->circuit.isVisible());
            QVERIFY(!text2()->isVisible());
        }
    }

    void begin_without_a_type_asks_for_one_and_changes_nothing()
    {
        QTest::mouseClick(begin(), Qt::LeftButton);
        // Exactly one box: the message, with no question after it.
        QCOMPARE(session->dialogs.calls().size(), 1u);
        const ScriptedDialogs::Call& message = session->dialogs.calls().front();
        QCOMPARE(message.kind, ScriptedDialogs::Call::Message);
        QCOMPARE(message.text, "You Must Select the Type of Circuit");
        QCOMPARE(message.style, MessageStyle::Plain);
        QCOMPARE(message.caption, "");
        QCOMPARE(text1()->toPlainText(), IntroductoryText);
        QVERIFY2(unreadiness().isEmpty(), qPrintable(unreadiness()));
    }

    void begin_hides_the_texts_while_asking()
    {
        // Whatever showed before Begin, no text box shows while it asks.
        text2()->show();
        // Both start as true, so the test also fails if whileAsking never runs.
        bool text1Shown = true;
        bool text2Shown = true;
        // Refers to locals of this test, so it must not run after the test returns; the only
        // question is asked within calculate.
        session->dialogs.whileAsking = [&] {
            text1Shown = text1()->isVisible();
            text2Shown = text2()->isVisible();
        };
        calculate(option1(), {"0"});
        QVERIFY(!text1Shown);
        QVERIFY(!text2Shown);
    }

    void begin_shows_the_result_data()
    {
        QTest::addColumn<bool>("series");
        QTest::addColumn<std::vector<std::string>>("answers");
        QTest::addColumn<QString>("line");
        // 100 + 220 = 320; the closing 0 ends the entry and is no value.
        QTest::newRow("series 100 220") << true << std::vector<std::string>{"100", "220", "0"}
                                        << "Total Resistance is 320 Ohms";
        // 1 / (1/100 + 1/100) = 50, where series would give 200.
        QTest::newRow("parallel 100 100") << false << std::vector<std::string>{"100", "100", "0"}
                                          << "Total Resistance is 50 Ohms";
        // The empty text ends the entry before there is a value, so the line has two blanks where
        // the number would stand.
        QTest::newRow("series cancelled at once")
            << true << std::vector<std::string>{""} << "Total Resistance is  Ohms";
    }

    void begin_shows_the_result()
    {
        QFETCH(bool, series);
        QFETCH(std::vector<std::string>, answers);
        QFETCH(QString, line);
        calculate(series ? option1() : option2(), answers);
        QCOMPARE(text2()->text(), line);
        QVERIFY(text2()->isVisible());
        QVERIFY(!text1()->isVisible());
        QVERIFY(!begin()->isEnabled());
        QVERIFY(another()->isVisible());
        QCOMPARE(QApplication::focusWidget(), another());
        // The type chosen for this calculation does not stay selected beside its result.
        QVERIFY(!option1()->isChecked());
        QVERIFY(!option2()->isChecked());
    }

    void series_wins_when_the_type_changes_before_begin()
    {
        QTest::mouseClick(option2(), Qt::LeftButton);
        calculate(option1(), {"3", "6", "0"});
        // 3 + 6 = 9, where parallel would give 2, so the line shows which type was used.
        QCOMPARE(text2()->text(), "Total Resistance is 9 Ohms");
    }

    void result_stays_until_another_and_begin_is_refused_until_then()
    {
        calculate(option2(), {"100", "100", "0"});
        QTest::mouseClick(option1(), Qt::LeftButton);
        QTest::mouseClick(begin(), Qt::LeftButton);
        // The three are 100, 100 and the closing 0 of the first calculation; a fourth would mean
        // that Begin ran again.
        QCOMPARE(session->dialogs.questions().size(), 3u);
        QCOMPARE(text2()->text(), "Total Resistance is 50 Ohms");
    }

    void another_makes_ready_again_data()
    {
        QTest::addColumn<QString>("chosenOnResult");
        QTest::newRow("nothing chosen on the result") << "";
        QTest::newRow("Series chosen on the result") << "Option1";
        QTest::newRow("Parallel chosen on the result") << "Option2";
    }

    void another_makes_ready_again()
    {
        QFETCH(QString, chosenOnResult);
        calculate(option1(), {"100", "0"});
        // A type may be chosen while the result shows; Another? clears it.
        if (!chosenOnResult.isEmpty())
            QTest::mouseClick(control<QRadioButton>(qPrintable(chosenOnResult)), Qt::LeftButton);
        QTest::mouseClick(another(), Qt::LeftButton);
        QCOMPARE(text1()->toPlainText(), "Select Type of Circuit and Click Begin");
        QCOMPARE(text1()->alignment(), Qt::Alignment(Qt::AlignHCenter));
        QVERIFY2(unreadiness().isEmpty(), qPrintable(unreadiness()));
        // Another? hides Text2 but leaves the last result in it.
        QCOMPARE(text2()->text(), "Total Resistance is 100 Ohms");
        QCOMPARE(QApplication::focusWidget(), option1());
    }

    void another_gives_series_the_focus_even_after_parallel_had_it()
    {
        // The keyboard's way: Down moves the focus to Parallel, Space selects it.
        option1()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(option1(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), option2());
        QTest::keyClick(option2(), Qt::Key_Space);
        QVERIFY(option2()->isChecked());
        // Queued here and not through calculate, whose mouse clicks would break the keyboard's
        // path.
        session->dialogs.answer({"100", "100", "0"});
        QTest::keyClick(option2(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), begin());
        QTest::keyClick(begin(), Qt::Key_Space);
        QCOMPARE(text2()->text(), "Total Resistance is 50 Ohms");
        QCOMPARE(QApplication::focusWidget(), another());
        QTest::keyClick(another(), Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget(), option1());
    }

    void another_then_a_new_calculation_reads_only_its_own_values()
    {
        // No closing 0: the entry must end by itself after the fourteenth answer, or cleanup
        // reports a question beyond the script.
        std::vector<std::string> fourteen(14, "1000");
        calculate(option1(), fourteen);
        QTest::mouseClick(another(), Qt::LeftButton);
        calculate(option1(), {"30", "60", "0"});
        // 30 + 60 = 90: nothing is left of the fourteen values before.
        QCOMPARE(text2()->text(), "Total Resistance is 90 Ohms");
    }

    void about_shows_the_credits()
    {
        session->circuit.menuBar()->actions().front()->trigger();
        QCOMPARE(session->dialogs.calls().size(), 1u);
        const ScriptedDialogs::Call& message = session->dialogs.calls().front();
        const QStringList lines = QString::fromStdString(message.text).split('\n');
        // Must come before lines[1] is read: a failed check returns, so the index is never out of
        // range.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.front(), "Strandel");
        QVERIFY2(lines[1].contains(Version), qPrintable(lines[1]));
        QCOMPARE(message.style, MessageStyle::Plain);
        QCOMPARE(message.caption, "");
    }

    void end_hides_the_window_and_shows_thanks()
    {
        // A QPointer turns null when its object is destroyed, so the check below shows that End
        // only hides the window.
        QPointer<Circuit> alive(&session->circuit);
        QTest::mouseClick(end(), Qt::LeftButton);
        QTRY_VERIFY(!session->circuit.isVisible());
        QVERIFY(alive);
        QWidget* thanks = nullptr;
        // The session is not asked for this window, so it is looked up by object name among all
        // top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "Thanks")
                thanks = w;
        QVERIFY(thanks);
        QVERIFY(thanks->isVisible());
        QVERIFY(!thanks->isModal());
    }
};

// Creates the QApplication and runs the private slots. The moc include after it is needed because
// a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(CircuitTest)
#include "circuit_test.moc"
