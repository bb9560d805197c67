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
};

QTEST_MAIN(ScreenFitTest)
#include "screenfit_test.moc"
