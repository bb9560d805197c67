// SPDX-License-Identifier: MIT
#include "calc/resistorentry.h"
#include "tests/support/scripteddialogs.h"
#include "tests/uisupport/modaldriver.h"
#include "ui/circuit.h"
#include "ui/icon.h"
#include "ui/qtdialogs.h"
#include "ui/screenfit.h"
#include "ui/thanks.h"
#include "ui/twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTextEdit>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

using namespace totalres;

namespace {

// Room a control's frame or indicator takes beside its text.
int horizontalPadding(QWidget* control)
{
    if (qobject_cast<QAbstractButton*>(control) && control->inherits("QRadioButton"))
        return 24;
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->width() - label->contentsRect().width();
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

QString describe(QWidget* control)
{
    return control->objectName().isEmpty() ? control->metaObject()->className()
                                           : control->objectName();
}

QString describe(QRect rect)
{
    return QString("%1,%2 %3x%4")
        .arg(rect.left())
        .arg(rect.top())
        .arg(rect.width())
        .arg(rect.height());
}

// Where a group box draws a part of itself: its title, or its frame line.
QRect groupPart(QGroupBox* group, QStyle::SubControl part)
{
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.textAlignment = group->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.lineWidth = 1;
    return group->style()->subControlRect(QStyle::CC_GroupBox, &option, part, group);
}

QRect groupTitle(QGroupBox* group)
{
    return groupPart(group, QStyle::SC_GroupBoxLabel);
}

// The inside of a group box's frame line.
QRect groupInside(QGroupBox* group)
{
    return groupPart(group, QStyle::SC_GroupBoxFrame).adjusted(1, 1, -1, -1);
}

QString textProblem(QWidget* control)
{
    const QString text = shownText(control);
    if (text.isEmpty())
        return {};
    const QSizeF needed = QFontMetricsF(control->font()).size(0, text);
    const qreal room = control->width() - horizontalPadding(control);
    // A label that wraps its words needs only the height of its lines.
    if (auto* label = qobject_cast<QLabel*>(control); label && label->wordWrap()) {
        if (label->heightForWidth(label->width()) > label->height())
            return QString("'%1' needs %2 px in height, has %3")
                .arg(text)
                .arg(label->heightForWidth(label->width()))
                .arg(label->height());
        return {};
    }
    if (needed.width() > room)
        return QString("'%1' needs %2 px, has %3").arg(text).arg(needed.width()).arg(room);
    if (!qobject_cast<QGroupBox*>(control) && needed.height() > control->height())
        return QString("'%1' is %2 px high, has %3")
            .arg(text)
            .arg(needed.height())
            .arg(control->height());
    return {};
}

// What a control draws, in its parent: an option button only its indicator
// and its text, centred in its height; any other control all of its place.
QRect drawn(QWidget* control)
{
    auto* option = qobject_cast<QRadioButton*>(control);
    if (!option)
        return control->geometry();
    QStyleOptionButton style;
    style.initFrom(option);
    style.text = option->text();
    const QRect indicator =
        option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &style, option);
    const QRect contents =
        option->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, option);
    const QRect text =
        QStyle::alignedRect(option->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter,
                            option->fontMetrics().size(0, option->text()), contents);
    return indicator.united(text).translated(option->pos());
}

// What is wrong with how a window's controls stand: a text that does not fit
// its control, a control reaching out of its parent (or, in a group box, into
// its title or frame line), or two controls of one parent overlapping.
QStringList layoutProblems(QWidget* parent)
{
    QStringList problems;
    QList<QWidget*> shown;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || !child->isVisibleTo(parent))
            continue;
        shown.append(child);
        const QString name = describe(child);
        if (const QString problem = textProblem(child); !problem.isEmpty())
            problems << name + ": " + problem;
        auto* group = qobject_cast<QGroupBox*>(parent);
        const QRect room = group ? groupInside(group) : parent->rect();
        if (!room.contains(child->geometry()))
            problems << QString("%1 at %2 reaches out of %3 (%4)")
                            .arg(name, describe(child->geometry()), describe(parent),
                                 describe(room));
        if (group && groupTitle(group).intersects(drawn(child)))
            problems << QString("%1 drawn at %2 runs into the title of %3 at %4")
                            .arg(name, describe(drawn(child)), describe(parent),
                                 describe(groupTitle(group)));
        problems << layoutProblems(child);
    }
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            if (drawn(shown[i]).intersects(drawn(shown[j])))
                problems << QString("%1 drawn at %2 overlaps %3 at %4")
                                .arg(describe(shown[i]), describe(drawn(shown[i])),
                                     describe(shown[j]), describe(drawn(shown[j])));
    return problems;
}

// The application's font, grown by a factor for as long as it lives, as a
// user who needs larger text sets it for the desktop.
class LargerFont {
public:
    explicit LargerFont(double factor) : before_(QApplication::font())
    {
        QFont larger = before_;
        larger.setPointSizeF(before_.pointSizeF() * factor);
        QApplication::setFont(larger);
    }
    ~LargerFont() { QApplication::setFont(before_); }
    LargerFont(const LargerFont&) = delete;
    LargerFont& operator=(const LargerFont&) = delete;

private:
    QFont before_;
};

void addFontRows()
{
    QTest::addColumn<double>("fontFactor");
    QTest::newRow("default font") << 1.0;
    QTest::newRow("font 1.5x") << 1.5;
    QTest::newRow("font 2x") << 2.0;
}

// The application's font as the program starts, and the one it changes to
// while the windows are up, both as factors of the default.
void addFontChangeRows()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::newRow("default font to 2x") << 1.0 << 2.0;
    QTest::newRow("default font to 1.5x") << 1.0 << 1.5;
    QTest::newRow("font 1.5x to 2x") << 1.5 << 2.0;
    QTest::newRow("font 2x to the default") << 2.0 << 1.0;
}

bool near(QRect is, QRect was)
{
    return std::abs(is.left() - was.left()) <= 2 && std::abs(is.top() - was.top()) <= 2 &&
           std::abs(is.width() - was.width()) <= 2 && std::abs(is.height() - was.height()) <= 2;
}

// A window or box as it stands at one moment: its size, and the place and
// font of each of its controls that is shown or that the program names (Qt
// leaves hidden controls of its own where they last were, until they show).
// Those of the boxes it owns are theirs.
struct Shape {
    struct Control {
        QString name;
        QRect place;
        qreal points;
    };
    QString name;
    QSize size;
    QList<Control> controls;
};

Shape shapeOf(QWidget* window)
{
    Shape shape{describe(window), window->size(), {}};
    for (QWidget* control : window->findChildren<QWidget*>())
        if (control->window() == window &&
            (control->isVisibleTo(window) ||
             (!control->objectName().isEmpty() && !control->objectName().startsWith("qt_"))))
            shape.controls.append(
                {describe(control), control->geometry(), control->font().pointSizeF()});
    return shape;
}

// Where a window laid out again stands apart from one made new at the same
// font: in its size, or in a control's place, size or font, by more than
// 2 px or a tenth of a point.
QStringList differences(const Shape& again, const Shape& made)
{
    QStringList found;
    if (!near(QRect(QPoint(), again.size), QRect(QPoint(), made.size)))
        found << QString("%1 is %2 x %3, made new %4 x %5")
                     .arg(again.name)
                     .arg(again.size.width())
                     .arg(again.size.height())
                     .arg(made.size.width())
                     .arg(made.size.height());
    if (again.controls.size() != made.controls.size())
        return found << QString("%1 has %2 controls, made new %3")
                            .arg(again.name)
                            .arg(again.controls.size())
                            .arg(made.controls.size());
    for (qsizetype i = 0; i < again.controls.size(); ++i) {
        const Shape::Control& is = again.controls[i];
        const Shape::Control& was = made.controls[i];
        const QString name = again.name + "/" + is.name;
        if (!near(is.place, was.place))
            found << QString("%1 at %2, made new at %3")
                         .arg(name, describe(is.place), describe(was.place));
        if (std::abs(is.points - was.points) > 0.1)
            found << QString("%1 in %2 points, made new in %3")
                         .arg(name)
                         .arg(is.points)
                         .arg(was.points);
    }
    return found;
}

// Where a window or box lies off the available area of its screen: its
// frame as Qt knows it, or as the style's title bar and frame stand in for
// the window manager's, which the offscreen platform does not draw. A
// window manager puts a box's frame where the box was moved to, and a
// window's about its inner area.
QString offScreen(QWidget* window, PlacedBy placedBy = PlacedBy::InnerArea)
{
    const QRect available = window->screen()->availableGeometry();
    const QMargins margins = frameMargins(window);
    const QRect guessed = placedBy == PlacedBy::Frame
                              ? QRect(window->pos(), window->size().grownBy(margins))
                              : window->geometry().marginsAdded(margins);
    const QRect frame = window->frameGeometry().united(guessed);
    if (available.contains(frame))
        return {};
    return QString("%1 with its frame at %2 is not on the screen at %3")
        .arg(describe(window), describe(frame), describe(available));
}

// Where a window laid out again stands, if not where it stood before: the
// screen fit may move it, and only where its frame would not fit there.
QString moved(QWidget* window, QPoint was)
{
    if (window->geometry().topLeft() == was)
        return {};
    const QRect there(was, window->size());
    if (!window->screen()->availableGeometry().contains(there.marginsAdded(frameMargins(window))))
        return {};
    return QString("%1 moved from %2,%3 to %4,%5")
        .arg(describe(window))
        .arg(was.x())
        .arg(was.y())
        .arg(window->x())
        .arg(window->y());
}

// Shows a window and waits until it stands as a user first sees it: exposed,
// and laid out again for the frame it is then found to have, which it does
// in a call queued as it is exposed.
bool showSettled(QWidget& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    QApplication::processEvents();
    return true;
}

// What a calculation leaves in the main window: a result, with the focus on
// Another?.
void showResult(Circuit& circuit)
{
    circuit.findChild<QAbstractButton*>("Option1")->click();
    circuit.findChild<QAbstractButton*>("Command1")->click();
}

// When the font changes in an entry through real boxes.
enum class ChangeAt { Nowhere, Question, Message };

// What an entry through real boxes showed: its first question with "12"
// typed in it, and the message that refuses a negative value; and what was
// wrong about the box that was up as the font changed.
struct Entry {
    Shape question;
    Shape message;
    QStringList problems;
    std::string result;
};

// Answers 12, then -5, which is refused, then 0; `change` runs while the
// box named by `at` is up, before it is measured.
Entry entryThroughBoxes(QWidget* owner, ChangeAt at, const std::function<void()>& change)
{
    Entry entry;
    // The box laid out again: where it stood, on the screen, its texts whole.
    const auto changeWhileUp = [&](QWidget* box) {
        const QPoint was = box->geometry().topLeft();
        change();
        // The box is laid out again once the program is back in its loop,
        // and the layouts of its controls do their work after that.
        QApplication::processEvents();
        QApplication::processEvents();
        entry.problems << moved(box, was) << offScreen(box, PlacedBy::Frame) << layoutProblems(box);
    };
    const ModalDriver::Step halfTyped = [&](QWidget* box) {
        QLineEdit* field = fieldOf(box);
        if (!field)
            return QString("not an input box");
        // As a window does, a box looks again once it is framed.
        QApplication::processEvents();
        QTest::keyClicks(field, "12");
        if (at == ChangeAt::Question) {
            changeWhileUp(box);
            if (field->text() != "12")
                entry.problems << "the answer typed is now '" + field->text() + "'";
            if (box->focusWidget() != field)
                entry.problems << "the field lost the focus to " + describe(box->focusWidget());
        }
        entry.question = shapeOf(box);
        okButtonOf(box)->click();
        return QString();
    };
    const ModalDriver::Step refused = [&](QWidget* box) {
        auto* message = qobject_cast<QMessageBox*>(box);
        if (!message)
            return QString("not a message box");
        QApplication::processEvents();
        if (at == ChangeAt::Message)
            changeWhileUp(box);
        entry.message = shapeOf(box);
        message->button(QMessageBox::Ok)->click();
        return QString();
    };
    ModalDriver driver({halfTyped, typeAndAccept("-5"), refused, typeAndAccept("0")});
    QtDialogs dialogs(owner);
    ResistorTable table{};
    entry.result = FindTotal(CircuitKind::Series, table, dialogs, ",");
    entry.problems << driver.failures();
    entry.problems.removeAll(QString());
    return entry;
}

} // namespace

// Run at several QT_SCALE_FACTOR settings, each with the default font and with
// one 1.5 and 2 times as large: every text fits its control, no control
// overlaps another or leaves its place, and the icon stays crisp.
class LayoutTest : public QObject {
    Q_OBJECT

    QWidget owner;

private slots:
    void initTestCase()
    {
        qInfo() << "the application's font" << QFontInfo(QApplication::font()).family()
                << QFontInfo(QApplication::font()).pointSizeF();
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
    }

    void texts_fit_their_controls_data() { addFontRows(); }

    void texts_fit_their_controls()
    {
        QFETCH(double, fontFactor);
        const LargerFont font(fontFactor);
        ScriptedDialogs dialogs({"1e15", "0"});
        Circuit circuit(dialogs);
        circuit.Load();
        circuit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&circuit));
        qInfo() << "device pixel ratio" << circuit.devicePixelRatioF();

        auto* text1 = circuit.findChild<QTextEdit*>("Text1");
        QVERIFY2(text1->document()->size().height() <= text1->viewport()->height(),
                 "the introduction needs scrolling");
        QStringList problems = layoutProblems(&circuit);

        circuit.findChild<QAbstractButton*>("Option1")->click();
        circuit.findChild<QAbstractButton*>("Command1")->click();
        QCOMPARE(circuit.findChild<QLineEdit*>("Text2")->text(),
                 "Total Resistance is 1,000,000,000,000,000 Ohms");
        problems << layoutProblems(&circuit);

        Thanks thanks;
        thanks.show();
        QVERIFY(QTest::qWaitForWindowExposed(&thanks));
        problems << layoutProblems(&thanks);
        problems.removeDuplicates();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    // The layout grows as a whole, at least as much as the font: every
    // control by one factor, so they keep their places relative to each
    // other, and the fixed faces with them.
    void the_layout_grows_with_the_font_data() { addFontRows(); }

    void the_layout_grows_with_the_font()
    {
        QFETCH(double, fontFactor);
        ScriptedDialogs dialogs;
        const Circuit usual(dialogs);
        const Thanks usualThanks;
        const LargerFont font(fontFactor);
        const Circuit larger(dialogs);
        const Thanks largerThanks;
        const double grown = double(largerThanks.width()) / usualThanks.width();
        QVERIFY2(grown >= fontFactor * 0.99, qPrintable(QString("grown %1 times").arg(grown)));
        const auto near = [](double actual, double expected) {
            return std::abs(actual - expected) <= 1;
        };
        for (const char* name : {"Label1", "Frame1", "Option1", "Option2", "Command1", "Command3",
                                 "Command2", "Text1", "Text2"}) {
            const QRect was = usual.findChild<QWidget*>(name)->geometry();
            const QRect is = larger.findChild<QWidget*>(name)->geometry();
            // Where the style draws the frame's line below its caption, the
            // options' tops and the frame's height follow its font's lines.
            const bool byTheFrame = QByteArray(name).startsWith("Option");
            const bool frame = QByteArray(name) == "Frame1";
            QVERIFY2(near(is.left(), was.left() * grown) &&
                         (byTheFrame || near(is.top(), was.top() * grown)) &&
                         near(is.width(), was.width() * grown) &&
                         (byTheFrame || frame || near(is.height(), was.height() * grown)),
                     qPrintable(QString("%1 at %2, was %3, grown %4 times")
                                    .arg(name, describe(is), describe(was))
                                    .arg(grown)));
        }
        QVERIFY(near(largerThanks.height(), usualThanks.height() * grown));
        for (const char* name : {"Label1", "Text1"}) {
            const qreal was = usual.findChild<QWidget*>(name)->font().pointSizeF();
            const qreal is = larger.findChild<QWidget*>(name)->font().pointSizeF();
            QVERIFY2(std::abs(is / was - grown) < 0.01,
                     qPrintable(QString("%1: %2 points, was %3").arg(name).arg(is).arg(was)));
        }
    }

    void boxes_fit_their_texts_data() { addFontRows(); }

    // The boxes of a whole entry: the questions, the notice before the last
    // one and the refusal of a negative value.
    void boxes_fit_their_texts()
    {
        QFETCH(double, fontFactor);
        const LargerFont font(fontFactor);
        const auto problems = [fontFactor](QWidget* box) {
            QStringList found = layoutProblems(box);
            // Room for the caption in a title bar beside the window manager's
            // buttons, as many as three of them about a line high.
            const QFontMetrics metrics(box->font());
            const int caption =
                metrics.horizontalAdvance(box->windowTitle()) + 3 * metrics.height();
            // No box grows wider than the screen holds it with its frame.
            const QMargins frame = frameMargins(box);
            const int screen =
                box->screen()->availableGeometry().width() - frame.left() - frame.right();
            const int needed =
                std::min(std::max(caption, static_cast<int>(280 * fontFactor)), screen);
            if (box->width() < needed)
                found << QString("%1 px wide for '%2'").arg(box->width()).arg(box->windowTitle());
            return found.join("; ");
        };
        const auto answer = [&](const QString& text) -> ModalDriver::Step {
            return [&, text](QWidget* box) {
                QLineEdit* field = fieldOf(box);
                if (!field)
                    return QString("not an input box");
                QString found = problems(box);
                field->setText(text);
                okButtonOf(box)->click();
                return found;
            };
        };
        const ModalDriver::Step acknowledge = [&](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            if (!message)
                return QString("not a message box");
            QString found = problems(message);
            message->button(QMessageBox::Ok)->click();
            return found;
        };
        std::vector<ModalDriver::Step> steps(MaxResistors - 1, answer("1"));
        steps.insert(steps.end(), {acknowledge, answer("-5"), acknowledge, answer("0")});
        ModalDriver driver(steps);
        QtDialogs dialogs(&owner);
        ResistorTable table{};
        FindTotal(CircuitKind::Series, table, dialogs, ",");
        QVERIFY2(driver.failures().isEmpty(), qPrintable(driver.failures()));
    }

    void windows_lie_wholly_on_the_screen_data() { addFontRows(); }

    // Each window and each box stands on the screen with its frame, the
    // layout's scale giving way where the screen is too small for it.
    void windows_lie_wholly_on_the_screen()
    {
        QFETCH(double, fontFactor);
        const LargerFont font(fontFactor);
        ScriptedDialogs dialogs({"1e15", "0"});
        Circuit circuit(dialogs);
        circuit.Load();
        QVERIFY(showSettled(circuit));
        showResult(circuit);
        Thanks thanks;
        QVERIFY(showSettled(thanks));
        QStringList problems{offScreen(&circuit), offScreen(&thanks)};

        const auto onScreen = [&problems](const ModalDriver::Step& step) -> ModalDriver::Step {
            return [&problems, step](QWidget* box) {
                problems << offScreen(box, PlacedBy::Frame);
                return step(box);
            };
        };
        const ModalDriver::Step acknowledge = [](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            if (!message)
                return QString("not a message box");
            message->button(QMessageBox::Ok)->click();
            return QString();
        };
        ModalDriver driver(
            {onScreen(typeAndAccept("-5")), onScreen(acknowledge), onScreen(typeAndAccept("0"))});
        QtDialogs boxes(&circuit);
        ResistorTable table{};
        FindTotal(CircuitKind::Series, table, boxes, ",");
        QVERIFY2(driver.failures().isEmpty(), qPrintable(driver.failures()));
        problems.removeAll(QString());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    void windows_are_laid_out_again_as_made_new_data() { addFontChangeRows(); }

    // The font changes while the windows are up, a result shown: each is laid
    // out as one made new at that font would be, where it stood, with its
    // texts, its states and its focus as they were.
    void windows_are_laid_out_again_as_made_new()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        const LargerFont start(from);
        ScriptedDialogs dialogs({"1e15", "0"});
        Circuit circuit(dialogs);
        circuit.Load();
        QVERIFY(showSettled(circuit));
        showResult(circuit);
        Thanks thanks;
        QVERIFY(showSettled(thanks));
        const QPoint circuitWas = circuit.geometry().topLeft();
        const QPoint thanksWas = thanks.geometry().topLeft();
        QWidget* focus = circuit.focusWidget();

        const LargerFont changed(to / from);
        // The main window's layout places its menu bar and inner area once
        // asked to.
        QApplication::processEvents();
        ScriptedDialogs newDialogs({"1e15", "0"});
        Circuit made(newDialogs);
        made.Load();
        QVERIFY(showSettled(made));
        showResult(made);
        Thanks madeThanks;
        QVERIFY(showSettled(madeThanks));

        QStringList problems = differences(shapeOf(&circuit), shapeOf(&made));
        problems << differences(shapeOf(&thanks), shapeOf(&madeThanks));
        problems << moved(&circuit, circuitWas) << moved(&thanks, thanksWas);
        problems << offScreen(&circuit) << offScreen(&thanks);
        problems << layoutProblems(&circuit) << layoutProblems(&thanks);
        if (circuit.focusWidget() != focus)
            problems << "the focus moved to " + describe(circuit.focusWidget());
        auto* result = circuit.findChild<QLineEdit*>("Text2");
        if (result->text() != "Total Resistance is 1,000,000,000,000,000 Ohms" ||
            !result->isVisibleTo(&circuit))
            problems << "the result line shows '" + result->text() + "'";
        if (!circuit.findChild<QWidget*>("Command3")->isVisibleTo(&circuit) ||
            circuit.findChild<QWidget*>("Command1")->isEnabled() ||
            circuit.findChild<QWidget*>("Text1")->isVisibleTo(&circuit))
            problems << "Another?, Begin or the introduction changed their state";
        problems.removeAll(QString());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    void open_boxes_are_laid_out_again_as_made_new_data() { addFontChangeRows(); }

    // The font changes while an input box is up with an answer half typed,
    // and while a message box is up: each is laid out as one made new at
    // that font would be, where it stood, and the answer typed is kept.
    void open_boxes_are_laid_out_again_as_made_new()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        std::optional<Entry> made;
        {
            const LargerFont font(to);
            made = entryThroughBoxes(&owner, ChangeAt::Nowhere, [] {});
        }
        QVERIFY2(made->problems.isEmpty(), qPrintable(made->problems.join('\n')));
        for (const ChangeAt at : {ChangeAt::Question, ChangeAt::Message}) {
            const LargerFont font(from);
            std::optional<LargerFont> changed;
            const Entry again =
                entryThroughBoxes(&owner, at, [&changed, from, to] { changed.emplace(to / from); });
            QStringList problems = again.problems;
            problems << (at == ChangeAt::Question ? differences(again.question, made->question)
                                                  : differences(again.message, made->message));
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
            QCOMPARE(again.result, "Total Resistance is 12 Ohms");
        }
    }

    // Moved to a screen too small for it at twice the font, the main window
    // is laid out for that screen, whole on it; moved back, it is laid out as
    // it was.
    void a_window_moved_to_a_smaller_screen_is_laid_out_for_it()
    {
        const QList<QScreen*> screens = QApplication::screens();
        if (screens.size() < 2)
            QSKIP("needs a second screen");
        const LargerFont font(2);
        ScriptedDialogs dialogs;
        Circuit circuit(dialogs);
        circuit.Load();
        QVERIFY(showSettled(circuit));
        QCOMPARE(circuit.screen(), screens[0]);
        const Shape before = shapeOf(&circuit);
        const QPoint was = circuit.geometry().topLeft();

        circuit.move(screens[1]->availableGeometry().topLeft() + QPoint(10, 10));
        QTRY_COMPARE(circuit.screen(), screens[1]);
        // The window is laid out for the screen once Qt has done moving it.
        QApplication::processEvents();
        QStringList problems{offScreen(&circuit)};
        problems << layoutProblems(&circuit);
        if (circuit.width() >= before.size.width())
            problems << QString("%1 px wide on the smaller screen, as on the larger")
                            .arg(circuit.width());

        circuit.move(was);
        QTRY_COMPARE(circuit.screen(), screens[0]);
        QApplication::processEvents();
        problems << differences(shapeOf(&circuit), before);
        problems.removeAll(QString());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    // A box's frame lines show whole at every scale, also where the box
    // does not start on a whole device pixel: some pixel darker than both the
    // window and the box's inside lies across each of its edges.
    void frames_are_drawn_whole()
    {
        ScriptedDialogs dialogs;
        Circuit circuit(dialogs);
        circuit.Load();
        circuit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&circuit));
        const QImage drawing = circuit.grab().toImage();
        const qreal ratio = drawing.devicePixelRatio();
        const auto lineAcross = [&](int x, int y) {
            for (int row = qFloor((y - 1) * ratio); row <= qCeil((y + 1) * ratio); ++row)
                if (qGray(drawing.pixel(qRound(x * ratio), row)) < 0xd0)
                    return true;
            return false;
        };
        for (const char* name : {"Label1", "Text1"}) {
            auto* box = circuit.findChild<QWidget*>(name);
            const QRect place(box->mapTo(&circuit, QPoint()), box->size());
            const int middle = place.center().x();
            QVERIFY2(lineAcross(middle, place.top()), qPrintable(QString(name) + ": no top line"));
            QVERIFY2(lineAcross(middle, place.bottom()),
                     qPrintable(QString(name) + ": no bottom line"));
        }
    }

    // The frame drawn alone, without its option buttons, leaves each
    // button's place plain: neither its line nor its caption runs across
    // Series or Parallel, whichever style and Qt draw it.
    void option_buttons_clear_the_frame_s_line_and_caption_data() { addFontRows(); }
    void option_buttons_clear_the_frame_s_line_and_caption()
    {
        QFETCH(double, fontFactor);
        const LargerFont font(fontFactor);
        ScriptedDialogs dialogs;
        Circuit circuit(dialogs);
        circuit.Load();
        QVERIFY(showSettled(circuit));
        auto* frame = circuit.findChild<QGroupBox*>("Frame1");
        const qreal ratio = frame->devicePixelRatioF();
        QImage drawing(frame->size() * ratio, QImage::Format_ARGB32);
        drawing.setDevicePixelRatio(ratio);
        drawing.fill(Qt::transparent);
        frame->render(&drawing, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        for (const char* name : {"Option1", "Option2"}) {
            const QRect place = frame->findChild<QWidget*>(name)->geometry();
            const QRect pixels(qFloor(place.left() * ratio), qFloor(place.top() * ratio),
                               qCeil(place.width() * ratio), qCeil(place.height() * ratio));
            const QRgb inside = drawing.pixel(pixels.center());
            // The faintest tail of a line smoothed across device pixels is
            // no line.
            const auto plain = [inside](QRgb pixel) {
                return std::abs(qGray(pixel) - qGray(inside)) <= 8;
            };
            for (int y = pixels.top(); y <= pixels.bottom(); ++y)
                for (int x = pixels.left(); x <= pixels.right(); ++x)
                    QVERIFY2(plain(drawing.pixel(x, y)),
                             qPrintable(QString("%1 at %2: the frame draws %3 at %4,%5 where its "
                                                "inside is %6")
                                            .arg(name, describe(place))
                                            .arg(drawing.pixel(x, y), 8, 16)
                                            .arg(x)
                                            .arg(y)
                                            .arg(inside, 8, 16)));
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
        // A title bar's and a task switcher's.
        for (int size : {16, 32})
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
