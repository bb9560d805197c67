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
    void is_a_fixed_blue_window_with_a_close_box_only()
    {
        Thanks thanks;
        thanks.show();
        QVERIFY(QTest::qWaitForWindowExposed(&thanks));
        QCOMPARE(thanks.windowTitle(), "Thanks!");
        QCOMPARE(thanks.geometry(), QRect(76, 101, 446, 276));
        QCOMPARE(thanks.minimumSize(), thanks.maximumSize());
        const Qt::WindowFlags flags = thanks.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(thanks.palette().color(QPalette::Window), QColor(0, 0, 255));
        QVERIFY(thanks.autoFillBackground());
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
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
        auto* goodBye = thanks.findChild<QPushButton*>("Command1");
        QVERIFY(goodBye);
        QCOMPARE(goodBye->text(), "Good-Bye");
        QCOMPARE(goodBye->geometry(), QRect(184, 184, 81, 33));
        QVERIFY(!goodBye->isDefault());
    }
};

QTEST_MAIN(ThanksTest)
#include "thanks_test.moc"
