// SPDX-License-Identifier: MIT
#include "tests/support/scripteddialogs.h"
#include "ui/circuit.h"
#include "ui/icon.h"
#include "ui/thanks.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

#include <memory>

using namespace totalres;

namespace {

// Room a control's frame or indicator takes beside its text.
int horizontalPadding(QWidget* control)
{
    if (qobject_cast<QAbstractButton*>(control) && control->inherits("QRadioButton"))
        return 24;
    if (qobject_cast<QLabel*>(control))
        return 4;
    return 8;
}

QString shownText(QWidget* control)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* line = qobject_cast<QLineEdit*>(control))
        return line->text();
    if (auto* group = qobject_cast<QGroupBox*>(control))
        return group->title();
    return {};
}

QString verifyFits(QWidget* control)
{
    const QFontMetricsF metrics(control->font());
    const QString text = shownText(control);
    const qreal room = control->width() - horizontalPadding(control);
    if (metrics.horizontalAdvance(text) > room)
        return QString("'%1' needs %2 px, has %3")
            .arg(text)
            .arg(metrics.horizontalAdvance(text))
            .arg(room);
    if (!qobject_cast<QGroupBox*>(control) && metrics.height() > control->height())
        return QString("'%1' is %2 px high, has %3")
            .arg(text)
            .arg(metrics.height())
            .arg(control->height());
    return {};
}

} // namespace

// Run at several QT_SCALE_FACTOR settings: every text fits its control and the
// icon stays crisp.
class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void texts_fit_their_controls()
    {
        ScriptedDialogs dialogs({"1e15", "0"});
        Circuit circuit(dialogs);
        circuit.Load();
        circuit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&circuit));
        qInfo() << "device pixel ratio" << circuit.devicePixelRatioF();

        auto* text1 = circuit.findChild<QTextEdit*>("Text1");
        QVERIFY2(text1->document()->size().height() <= text1->viewport()->height(),
                 "the introduction needs scrolling");

        circuit.findChild<QAbstractButton*>("Option1")->click();
        circuit.findChild<QAbstractButton*>("Command1")->click();
        QCOMPARE(circuit.findChild<QLineEdit*>("Text2")->text(),
                 "Total Resistance is 1,000,000,000,000,000 Ohms");

        for (const char* name : {"Label1", "Frame1", "Option1", "Option2", "Command1", "Command3",
                                 "Command2", "Text2"}) {
            const QString problem = verifyFits(circuit.findChild<QWidget*>(name));
            QVERIFY2(problem.isEmpty(), qPrintable(QString(name) + ": " + problem));
        }

        Thanks thanks;
        for (const char* name : {"Label1", "Command1"}) {
            const QString problem = verifyFits(thanks.findChild<QWidget*>(name));
            QVERIFY2(problem.isEmpty(), qPrintable(QString("Thanks ") + name + ": " + problem));
        }
    }

    // The twips layout was drawn for Arial; Liberation Sans has its metrics.
    void arial_texts_are_drawn_in_arial_s_metric_twin()
    {
        ScriptedDialogs dialogs;
        Circuit circuit(dialogs);
        for (const char* name : {"Label1", "Text1"}) {
            const QString family = QFontInfo(circuit.findChild<QWidget*>(name)->font()).family();
            QVERIFY2(family == "Arial" || family == "Liberation Sans",
                     qPrintable(QString(name) + ": " + family));
        }
    }

    void icon_is_crisp_at_every_size_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 24, 32, 48, 64})
            QTest::addRow("%d px", size) << size;
    }

    void icon_is_crisp_at_every_size()
    {
        QFETCH(int, size);
        QWidget window;
        const qreal ratio = window.devicePixelRatioF();
        const QImage image = boltIcon()
                                 .pixmap(QSize(size, size), ratio)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.width(), qRound(size * ratio));
        const QList<QRgb> palette{qRgba(0, 0, 0, 0), qRgb(0, 0, 0), qRgb(255, 255, 0),
                                  qRgb(128, 128, 0)};
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) == 0)
                    pixel = qRgba(0, 0, 0, 0);
                QVERIFY2(palette.contains(pixel),
                         qPrintable(
                             QString("blended pixel %1 at %2,%3").arg(pixel, 8, 16).arg(x).arg(y)));
            }
    }
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
