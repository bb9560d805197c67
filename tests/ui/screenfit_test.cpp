// SPDX-License-Identifier: MIT
#include "ui/screenfit.h"

#include <QTest>

using namespace totalres;

// Where a window goes when its given place would put part of it off the screen.
class ScreenFitTest : public QObject {
    Q_OBJECT

private slots:
    void windows_are_moved_just_enough_to_lie_on_the_screen_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("place");
        // A window too far right or down is moved back to the last place where it fits: 1024 - 446
        // = 578, 768 - 298 = 470, and on the second screen 1024 + 1280 - 446 = 1858. Where it is
        // larger than the screen, the left or top edge wins and the far side hangs over.
        const QRect screen(0, 0, 1024, 768);
        QTest::newRow("inside stays") << QRect(108, 95, 446, 298) << screen << QPoint(108, 95);
        QTest::newRow("past the right edge")
            << QRect(800, 95, 446, 298) << screen << QPoint(578, 95);
        QTest::newRow("past the bottom") << QRect(108, 600, 446, 298) << screen << QPoint(108, 470);
        QTest::newRow("above a top panel")
            << QRect(108, 10, 446, 298) << QRect(0, 32, 1024, 736) << QPoint(108, 32);
        QTest::newRow("taller than the screen")
            << QRect(108, 95, 446, 900) << screen << QPoint(108, 0);
        QTest::newRow("larger both ways")
            << QRect(324, 294, 1338, 885) << QRect(0, 0, 1280, 1024) << QPoint(0, 139);
        QTest::newRow("second screen to the right")
            << QRect(1900, 95, 446, 298) << QRect(1024, 0, 1280, 1024) << QPoint(1858, 95);
    }

    void windows_are_moved_just_enough_to_lie_on_the_screen()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, available);
        QFETCH(QPoint, place);
        QCOMPARE(placedInside(frame, available), place);
    }

    // The main window's inner area (6690 x 4140 twips) with a menu bar of 21
    // pixels and a frame of 4, 24, 4 and 4 beside it.
    void the_scale_gives_way_to_a_screen_too_small_for_it_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSize>("room");
        QTest::addColumn<double>("fitting");
        // The tighter direction decides. At 800 x 600, 792 pixels are left across and 551 down;
        // these allow scales of about 1.78 and 2.00, so the width sets it. At 1280 x 500 the 451
        // pixels left down allow about 1.63.
        QTest::newRow("room enough keeps the scale") << 2.0 << QSize(1920, 1080) << 2.0;
        QTest::newRow("too narrow") << 2.0 << QSize(800, 600) << 792 * 15 / 6690.0;
        QTest::newRow("too low") << 2.0 << QSize(1280, 500) << 451 * 15 / 4140.0;
        QTest::newRow("below the layout's own size") << 1.0 << QSize(400, 300) << 392 * 15 / 6690.0;
        QTest::newRow("never below half") << 1.0 << QSize(160, 120) << LeastScale;
    }

    void the_scale_gives_way_to_a_screen_too_small_for_it()
    {
        QFETCH(double, scale);
        QFETCH(QSize, room);
        QFETCH(double, fitting);
        // What does not grow with the scale: 4 + 4 pixels of frame across, and 21 of menu bar with
        // 24 + 4 of frame down.
        const QSize fixed(8, 21 + 28);
        const double given = fittingScale(scale, QSize(6690, 4140), fixed, room);
        QCOMPARE(given, fitting);
        // The window at that scale fits, unless held at the least scale.
        if (given > LeastScale) {
            // Checked in whole pixels too, since rounding could push the window over the edge: 451
            // + 49 fills a height of 500 exactly.
            QVERIFY(twipsPixels(6690, given) + fixed.width() <= room.width());
            QVERIFY(twipsPixels(4140, given) + fixed.height() <= room.height());
        }
    }
};

QTEST_MAIN(ScreenFitTest)
#include "screenfit_test.moc"
