// SPDX-License-Identifier: MIT
#include "ui/typeahead.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace totalres;

// The keys Qt has already taken in while keys are held: they wait as Qt's
// key events, and are handed over as the platform hands a key over, its
// shortcuts tried first.
class TypeAheadTest : public QObject {
    Q_OBJECT

private slots:
    void a_mnemonic_typed_ahead_clicks_its_button_when_handed_over()
    {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* field = new QLineEdit;
        auto* ok = new QPushButton("&OK");
        column->addWidget(field);
        column->addWidget(ok);
        QSignalSpy clicks(ok, &QPushButton::clicked);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();

        TypeAhead typeAhead;
        typeAhead.hold();
        QTest::keyClick(window.windowHandle(), Qt::Key_1);
        QTest::keyClick(window.windowHandle(), Qt::Key_O, Qt::AltModifier);
        QCOMPARE(field->text(), "");
        QCOMPARE(clicks.count(), 0);
        typeAhead.release(&window);
        QCOMPARE(field->text(), "1");
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(QApplication::focusWidget(), ok);
    }
};

QTEST_MAIN(TypeAheadTest)
#include "typeahead_test.moc"
