// SPDX-License-Identifier: MIT
#include "tests/ui/scriptedsession.h"
#include "ui/linefield.h"
#include "ui/pastesafetextedit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTextEdit>

#include <functional>

using namespace totalres;

namespace {

// What the clipboard or a drag holds when the user pastes or drops.
enum class Data { None, Empty, UnknownType, LargeText };

constexpr qsizetype LargeTextSize = qsizetype{5} * 1024 * 1024;

QMimeData* mimeData(Data data)
{
    auto* mime = new QMimeData;
    if (data == Data::UnknownType)
        mime->setData("application/x-unknown", QByteArray(64, '\x7f'));
    else if (data == Data::LargeText)
        mime->setText(QString(LargeTextSize, '7'));
    return mime;
}

} // namespace

Q_DECLARE_METATYPE(Data)

// Pastes and drops of whatever the clipboard or a drag holds: into a bare
// PasteSafeTextEdit, and into the window's line Text2 beside it. The box
// takes text, and only text, and goes on working. The middle button pastes
// the selection, which the offscreen platform does not have: the real
// program's test on X11 (tests/x11/middle_click.sh) clicks it.
class PasteSafeTextEditTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedSession> session;

    QWidget* box(const QString& name) { return session->circuit.findChild<QWidget*>(name); }

    static QString textOf(QWidget* box)
    {
        if (auto* edit = qobject_cast<QTextEdit*>(box))
            return edit->toPlainText();
        return qobject_cast<QLineEdit*>(box)->text();
    }

    static void fill(Data data)
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear(QClipboard::Clipboard);
        if (data != Data::None)
            clipboard->setMimeData(mimeData(data), QClipboard::Clipboard);
    }

    static void drop(QWidget* target, const QMimeData* mime)
    {
        // A text edit takes its drops on its viewport.
        if (auto* edit = qobject_cast<QTextEdit*>(target))
            target = edit->viewport();
        const QPointF middle = QRectF(target->rect()).center();
        QDragEnterEvent enter(middle.toPoint(), Qt::CopyAction, mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(middle.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent dropped(middle, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
    }

    static void paste(QWidget* target, const QString& way)
    {
        target->setFocus();
        if (way == "Ctrl+V")
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        else
            QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier);
    }

private slots:
    void init()
    {
        session = std::make_unique<ScriptedSession>();
        QVERIFY(QTest::qWaitForWindowActive(&session->circuit));
    }

    void cleanup() { session.reset(); }

    void paste_or_drop_without_text_changes_nothing_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("way");
        QTest::addColumn<Data>("data");
        for (const char* control : {"PasteSafeTextEdit", "Text2"})
            for (const char* way : {"Ctrl+V", "Shift+Insert", "drop"})
                for (auto [data, name] : {std::pair{Data::None, "no data"},
                                          {Data::Empty, "empty data"},
                                          {Data::UnknownType, "unknown type"}}) {
                    // A drop always carries data from the platform; none at
                    // all is a case for the guarded box alone.
                    if (data == Data::None && way == QString("drop") && control == QString("Text2"))
                        continue;
                    QTest::addRow("%s, %s, %s", control, way, name) << control << way << data;
                }
    }

    void paste_or_drop_without_text_changes_nothing()
    {
        QFETCH(QString, control);
        QFETCH(QString, way);
        QFETCH(Data, data);
        PasteSafeTextEdit bare;
        QWidget* target = &bare;
        if (control == "Text2") {
            target = box("Text2");
            target->show();
        } else {
            bare.show();
            QVERIFY(QTest::qWaitForWindowExposed(&bare));
        }
        QTest::keyClicks(target, "12");
        const QString typed = textOf(target);
        fill(data);

        if (way != "drop") {
            paste(target, way);
        } else if (data == Data::None) {
            drop(target, nullptr);
        } else {
            std::unique_ptr<QMimeData> mime(mimeData(data));
            drop(target, mime.get());
        }

        QCOMPARE(textOf(target), typed);
        // It still takes what is typed.
        QTest::keyClicks(target, "3");
        QCOMPARE(textOf(target), typed + "3");
    }

    // Whatever a key or an input method adds to the introduction is held to
    // its room like a paste: refused whole where the box is full, taken where
    // it fits.
    void a_key_or_an_input_method_goes_no_further_than_the_room_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("held");
        QTest::addColumn<bool>("taken");
        for (const char* way : {"7", "Return", "Enter", "Shift+Return", "input method",
                                "input method over a selection"}) {
            QTest::addRow("%s, the box full", way) << way << IntroductionRoom << false;
            QTest::addRow("%s, room for one", way) << way << IntroductionRoom - 1 << true;
        }
    }

    void a_key_or_an_input_method_goes_no_further_than_the_room()
    {
        QFETCH(QString, way);
        QFETCH(int, held);
        QFETCH(bool, taken);
        auto* text1 = qobject_cast<QTextEdit*>(box("Text1"));
        text1->setPlainText(QString(held, 'x'));
        text1->moveCursor(QTextCursor::End);
        text1->setFocus();
        if (way == "7") {
            QTest::keyClick(text1, Qt::Key_7);
        } else if (way == "Return") {
            QTest::keyClick(text1, Qt::Key_Return);
        } else if (way == "Enter") {
            QTest::keyClick(text1, Qt::Key_Enter, Qt::KeypadModifier);
        } else if (way == "Shift+Return") {
            QTest::keyClick(text1, Qt::Key_Return, Qt::ShiftModifier);
        } else {
            // Over a selection of one, two characters committed at once take
            // its place; otherwise one is composed first, then committed.
            const bool overSelection = way.endsWith("selection");
            if (overSelection) {
                text1->moveCursor(QTextCursor::Left, QTextCursor::KeepAnchor);
            } else {
                QInputMethodEvent composing("7", {});
                QApplication::sendEvent(text1, &composing);
            }
            QInputMethodEvent committed;
            committed.setCommitString(overSelection ? "77" : "7");
            QApplication::sendEvent(text1, &committed);
        }
        const qsizetype length = text1->toPlainText().size();
        QCOMPARE(length, taken ? qsizetype{held} + 1 : qsizetype{held});
        QVERIFY(length <= IntroductionRoom);
    }

    // A paste beyond a field's room is refused whole, by every way in, and
    // the field keeps what it had; one that fits goes in whole. The window
    // then still calculates.
    void a_paste_goes_in_whole_or_not_at_all_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("way");
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("taken");
        const std::pair<const char*, int> fields[] = {{"Text1", IntroductionRoom},
                                                      {"Text2", LineRoom}};
        for (const auto& [control, room] : fields)
            for (const char* way : {"Ctrl+V", "Shift+Insert", "drop"}) {
                QTest::addRow("%s, %s, 5 MB", control, way)
                    << control << way << LargeTextSize << false;
                QTest::addRow("%s, %s, one past the room", control, way)
                    << control << way << qsizetype{room} << false;
                QTest::addRow("%s, %s, what fits", control, way)
                    << control << way << qsizetype{room / 2} << true;
            }
    }

    void a_paste_goes_in_whole_or_not_at_all()
    {
        QFETCH(QString, control);
        QFETCH(QString, way);
        QFETCH(qsizetype, size);
        QFETCH(bool, taken);
        QWidget* target = box(control);
        target->show();
        const QString before = textOf(target);
        const QString pasted(size, '7');
        if (way == "drop") {
            QMimeData mime;
            mime.setText(pasted);
            drop(target, &mime);
        } else {
            QGuiApplication::clipboard()->setText(pasted, QClipboard::Clipboard);
            paste(target, way);
        }
        const QString after = textOf(target);
        if (taken)
            QVERIFY(after.count('7') == size);
        else
            QCOMPARE(after, before);

        session->dialogs.answer({"3", "6", "0"});
        QTest::mouseClick(box("Option2"), Qt::LeftButton);
        QTest::mouseClick(box("Command1"), Qt::LeftButton);
        QCOMPARE(qobject_cast<QLineEdit*>(box("Text2"))->text(), "Total Resistance is 2 Ohms");
    }
};

QTEST_MAIN(PasteSafeTextEditTest)
#include "pastesafetextedit_test.moc"
