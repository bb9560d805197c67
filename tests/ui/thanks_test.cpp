// SPDX-License-Identifier: MIT
#include "ui/thanks.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace totalres;

// The farewell window's looks; how it ends the program is tested with the
// program's end.
class ThanksTest : public QObject {
    Q_OBJECT

private slots:
    // What the user sees of it; what the window manager is told (its fixed
    // size, no minimise or maximise button) is checked on a real X server.
    void is_a_blue_window_with_white_words()
    {
        Thanks thanks;
        thanks.show();
        QVERIFY(QTest::qWaitForWindowExposed(&thanks));
        QCOMPARE(thanks.windowTitle(), "Thanks!");
        QCOMPARE(thanks.geometry(), QRect(76, 101, 446, 276));
        const QImage shown = thanks.grab().toImage();
        QCOMPARE(shown.pixelColor(4, 4), QColor(0, 0, 255));
        QCOMPARE(shown.pixelColor(shown.width() - 4, shown.height() - 4), QColor(0, 0, 255));
        // The label's words, white on the blue.
        const QRect words = thanks.findChild<QLabel*>("Label1")->geometry();
        int white = 0;
        for (int y = words.top(); y <= words.bottom(); ++y)
            for (int x = words.left(); x <= words.right(); ++x)
                white += shown.pixelColor(x, y) == QColor(Qt::white);
        QVERIFY2(white > 100, qPrintable(QString("%1 white pixels").arg(white)));
    }

    void thanks_the_user_and_offers_good_bye()
    {
        Thanks thanks;
        auto* label = thanks.findChild<QLabel*>("Label1");
        QVERIFY(label);
        QCOMPARE(label->text(), "Thank You For Using Vindrel's  Strandel!");
        QCOMPARE(label->geometry(), QRect(0, 88, 441, 41));
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QVERIFY(label->font().underline());
        auto* goodBye = thanks.findChild<QPushButton*>("Command1");
        QVERIFY(goodBye);
        QCOMPARE(goodBye->text(), "Good-Bye");
        QCOMPARE(goodBye->geometry(), QRect(184, 184, 81, 33));
    }
};

QTEST_MAIN(ThanksTest)
#include "thanks_test.moc"
