// SPDX-License-Identifier: MIT
#include "ui/typeahead.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace totalres;

namespace {

// A window with a field and an OK button, its mnemonic Alt+O.
struct Box {
    QWidget window;
    QLineEdit* field = new QLineEdit;
    QPushButton* ok = new QPushButton("&OK");

    explicit Box(const char* title)
    {
        window.setWindowTitle(title);
        auto* column = new QVBoxLayout(&window);
        column->addWidget(field);
        column->addWidget(ok);
    }
};

// Keys as the desktop gives them to a window, one by one.
void typeInto(QWindow* window, const char* keys)
{
    for (const char* key = keys; *key; ++key)
        QTest::keyClick(window, *key);
}

struct Key {
    QEvent::Type type;
    ulong timestamp;
    bool autoRepeat;
};

void send(QWindow* window, Qt::Key code, const Key& key)
{
    QKeyEvent event(key.type, code, Qt::NoModifier, QString(QChar(char(code))), key.autoRepeat);
    event.setTimestamp(key.timestamp);
    QCoreApplication::sendEvent(window, &event);
}

} // namespace

// Keys held while one window gives way to the next, handed over in order
// once the next one is active.
class TypeAheadTest : public QObject {
    Q_OBJECT

private slots:
    void keys_for_one_window_wait_and_reach_the_next_once_it_is_active()
    {
        Box first("first");
        Box next("next");
        first.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&first.window));
        first.field->setFocus();

        TypeAhead typeAhead;
        typeAhead.hold();
        typeInto(first.window.windowHandle(), "12");
        next.window.show();
        next.field->setFocus();
        bool arrived = false;
        typeAhead.deliverTo(&next.window, [&] {
            arrived = true;
            first.window.hide();
        });
        typeInto(first.window.windowHandle(), "3");
        QVERIFY(QTest::qWaitForWindowActive(&next.window));
        QTRY_VERIFY(arrived);
        QCOMPARE(first.field->text(), "");
        QCOMPARE(next.field->text(), "123");
        QVERIFY(!first.window.isVisible());
        // From now on a key for another window of the program's reaches this
        // one too.
        QTest::keyClick(first.window.windowHandle(), Qt::Key_4);
        QCOMPARE(next.field->text(), "1234");
    }

    void a_mnemonic_typed_ahead_clicks_its_button_before_the_keys_after_it()
    {
        Box box("box");
        QSignalSpy clicks(box.ok, &QPushButton::clicked);
        QString fieldAtClick;
        connect(box.ok, &QPushButton::clicked, this, [&] { fieldAtClick = box.field->text(); });
        box.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&box.window));
        box.field->setFocus();

        TypeAhead typeAhead;
        typeAhead.hold();
        QTest::keyClick(box.window.windowHandle(), Qt::Key_1);
        QTest::keyClick(box.window.windowHandle(), Qt::Key_O, Qt::AltModifier);
        QTest::keyClick(box.window.windowHandle(), Qt::Key_2);
        QCOMPARE(clicks.count(), 0);
        typeAhead.deliverTo(&box.window);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(fieldAtClick, "1");
        QCOMPARE(QApplication::focusWidget(), box.ok);
    }

    void a_blocked_window_takes_no_click_and_no_close()
    {
        Box blocked("blocked");
        Box box("box");
        QSignalSpy clicks(blocked.ok, &QPushButton::clicked);
        blocked.window.show();
        box.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&box.window));

        TypeAhead typeAhead;
        typeAhead.block(&blocked.window);
        typeAhead.deliverTo(&box.window);
        QTest::mouseClick(blocked.ok, Qt::LeftButton);
        QVERIFY(!blocked.window.close());
        QCOMPARE(clicks.count(), 0);
        QVERIFY(blocked.window.isVisible());
        typeAhead.unblock();
        QTest::mouseClick(blocked.ok, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        QVERIFY(blocked.window.close());
    }

    // QtWayland repeats a held key on the program's side, each repeat
    // stamped with the press's own time: a program slow to read the release
    // would see a repeat the user never held the key for. Where the window
    // system repeats keys itself, every repeat is the user's.
    void held_repeats_come_through_only_where_the_key_was_held_that_long_data()
    {
        QTest::addColumn<bool>("repeatsMadeHere");
        QTest::addColumn<ulong>("releasedAfterMs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("released after 100 ms: one 7") << true << 100UL << "7";
        QTest::newRow("released after 499 ms: one 7") << true << 499UL << "7";
        QTest::newRow("released after 800 ms: repeated") << true << 800UL << "77";
        // On X11 the server repeats a key only while it is held, and Qt takes
        // two presses of a key typed fast for a repeat.
        QTest::newRow("repeated by the window system: kept") << false << 0UL << "77";
    }
    void held_repeats_come_through_only_where_the_key_was_held_that_long()
    {
        QFETCH(ulong, releasedAfterMs);
        QFETCH(QString, expected);
        Box box("box");
        box.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&box.window));
        box.field->setFocus();

        QFETCH(bool, repeatsMadeHere);
        TypeAhead typeAhead(repeatsMadeHere);
        typeAhead.hold();
        const ulong pressed = 100000;
        for (const Key& key :
             {Key{QEvent::KeyPress, pressed, false}, Key{QEvent::KeyRelease, pressed, true},
              Key{QEvent::KeyPress, pressed, true},
              Key{QEvent::KeyRelease, pressed + releasedAfterMs, false}})
            send(box.window.windowHandle(), Qt::Key_7, key);
        QCOMPARE(box.field->text(), "");
        typeAhead.deliverTo(&box.window);
        QCOMPARE(box.field->text(), expected);
    }
};

QTEST_MAIN(TypeAheadTest)
#include "typeahead_test.moc"
