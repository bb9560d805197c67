/*
 * Checks that a style set for the whole application hands out standard icons without an image
 * plugin being loaded for them, and that those icons, once drawn, match its base style's pixel for
 * pixel. The order of the tests matters: drawing icons in the second may load a plugin, which
 * would then show in the first one's check.
 */
#include "circuit.h"
#include "deferrediconstyle.h"

#include <QApplication>
#include <QFile>
#include <QTest>

namespace {

bool imagePluginLoaded()
{
    // Linux lists here the path of each library mapped into the process, and Qt's image plugins
    // lie in a directory named imageformats.
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

} // namespace

class DeferredIconStyleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setStyle(new DeferredIconStyle); }

    // First, while nothing else has needed a picture read.
    void showing_the_main_window_loads_no_image_plugin()
    {
        Circuit circuit;
        circuit.Load();
        circuit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&circuit));
        // Renders the whole window, so its painting has run before the check.
        circuit.grab();
        QVERIFY(!imagePluginLoaded());
    }

    void icons_are_the_platform_style_s_own_when_drawn()
    {
        QStyle* style = QApplication::style();
        const QStyle* platform = static_cast<DeferredIconStyle*>(style)->baseStyle();
        for (auto which : {QStyle::SP_MessageBoxCritical, QStyle::SP_ToolBarHorizontalExtensionButton,
                           QStyle::SP_DialogOkButton}) {
            const QIcon deferred = style->standardIcon(which);
            const QIcon own = platform->standardIcon(which);
            QVERIFY(!deferred.isNull());
            QCOMPARE(deferred.availableSizes(), own.availableSizes());
            for (int side : {16, 32, 48})
                QCOMPARE(deferred.pixmap(side).toImage(), own.pixmap(side).toImage());
            QCOMPARE(deferred.pixmap(QSize(32, 32), 2.0).toImage(), own.pixmap(QSize(32, 32), 2.0).toImage());
        }
    }
};

QTEST_MAIN(DeferredIconStyleTest)
#include "deferrediconstyle_test.moc"
