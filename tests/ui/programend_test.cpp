// SPDX-License-Identifier: MIT
#include "tests/support/scripteddialogs.h"
#include "ui/circuit.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace totalres;

// How the program ends: each way must leave the event loop with status 0 and
// leave no window of the program on the screen.
class ProgramEndTest : public QObject {
    Q_OBJECT

    static QWidget* thanks()
    {
        // Hidden windows are searched too, so a null result means no top-level widget of that name
        // exists, not merely that none is showing.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "Thanks")
                return w;
        return nullptr;
    }

    static QWidgetList visibleWindows()
    {
        QWidgetList shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown << w;
        return shown;
    }

private slots:
    void ends_the_event_loop_data()
    {
        // The test picks its steps by matching this text: a "result" prefix calculates first,
        // "circuit" anywhere closes the main window, and "good-bye" must match exactly. "result,
        // close circuit" therefore does the first two.
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("farewellShown");
        QTest::newRow("Good-Bye") << "good-bye" << true;
        QTest::newRow("close box of Thanks") << "close thanks" << true;
        QTest::newRow("close box of the main window") << "close circuit" << false;
        QTest::newRow("close box of the main window after a result")
            << "result, close circuit" << false;
    }

    void ends_the_event_loop()
    {
        QFETCH(QString, way);
        QFETCH(bool, farewellShown);
        const bool result = way.startsWith("result");
        ScriptedDialogs dialogs(result ? std::vector<std::string>{"100", "0"}
                                       : std::vector<std::string>{});
        // Declared after the dialogs it is given, so it is destroyed before them.
        auto circuit = std::make_unique<Circuit>(dialogs);
        circuit->Load();
        circuit->show();

        bool farewellSeen = false;
        // A zero timer fires only once exec() is running, so the window closes inside the loop
        // that has to end.
        QTimer::singleShot(0, circuit.get(), [&] {
            if (result) {
                QTest::mouseClick(circuit->findChild<QWidget*>("Option1"), Qt::LeftButton);
                QTest::mouseClick(circuit->findChild<QWidget*>("Command1"), Qt::LeftButton);
            }
            if (way.contains("circuit")) {
                circuit->close();
                return;
            }
            QTest::mouseClick(circuit->findChild<QWidget*>("Command2"), Qt::LeftButton);
            QWidget* farewell = thanks();
            farewellSeen = farewell && farewell->isVisible();
            // Nothing has ended the loop here, so the timer below ends it with status 1 and the
            // first comparison fails.
            if (!farewell)
                return;
            if (way == "good-bye")
                QTest::mouseClick(farewell->findChild<QPushButton*>("Command1"), Qt::LeftButton);
            else
                farewell->close();
        });
        // Turns a hang into a failure after five seconds. With the circuit as context, a timer
        // still pending dies with it and cannot end the next row's loop.
        QTimer::singleShot(5000, circuit.get(), [] { QCoreApplication::exit(1); });

        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(farewellSeen, farewellShown);
        // Checks existence, not visibility: closing the main window must not even create the
        // farewell.
        QCOMPARE(thanks() != nullptr, farewellShown);
        QVERIFY(visibleWindows().isEmpty());
        QVERIFY(dialogs.problems().empty());
    }
};

QTEST_MAIN(ProgramEndTest)
#include "programend_test.moc"
