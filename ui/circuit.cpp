// SPDX-License-Identifier: MIT
#include "ui/circuit.h"

#include "ui/layout.h"
#include "ui/linefield.h"
#include "ui/pastesafetextedit.h"
#include "ui/qtdialogs.h"
#include "ui/thanks.h"
#include "version.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

namespace totalres {

namespace {

constexpr char IntroductoryText[] =
    "This program will allow you to enter up to four resistor values, and then \n"
    "calculate the total resistance of the  circuit.  It will check data entry to \n"
    "insure all input is acceptable. \n";

template <typename Control> Control* named(Control* control, const char* name)
{
    control->setObjectName(name);
    return control;
}

QPushButton* button(const char* caption, const char* name, QWidget* parent)
{
    auto* pushButton = named(new QPushButton(caption, parent), name);
    // Enter presses the focused button, as Space does; no button is the default.
    pushButton->setAutoDefault(true);
    return pushButton;
}

QFont headingFont()
{
    QFont heading("Arial");
    heading.setPointSizeF(14.25);
    heading.setUnderline(true);
    return heading;
}

// The introduction's lines are laid out for a narrow 8-point face.
QFont introductionFont()
{
    return {"Arial", 8};
}

void setCentredText(QTextEdit* box, const QString& text)
{
    box->setPlainText(text);
    QTextCursor all(box->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);
}

// An auto-exclusive radio button refuses to be unchecked while it is the
// group's checked one.
void clearOption(QRadioButton* option)
{
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

} // namespace

Circuit::Circuit() : Circuit(nullptr) {}

Circuit::Circuit(Dialogs& dialogs) : Circuit(&dialogs) {}

// Real boxes over this window where no other dialogs are given.
Circuit::Circuit(Dialogs* dialogs)
    : ownDialogs_(dialogs ? nullptr : std::make_unique<QtDialogs>(this, typeAhead_)),
      dialogs_(dialogs ? *dialogs : *ownDialogs_)
{
    setObjectName("Circuit");
    setWindowTitle("Finding Total Resistance in a Circuit");

    QAction* about = menuBar()->addAction("&About");
    about->setObjectName("About");
    connect(about, &QAction::triggered, this, &Circuit::AboutClick);

    auto* inner = new QWidget(this);
    inner->setObjectName("inner");
    setCentralWidget(inner);

    label1_ = named(new QLabel("Finding Total Resistance", inner), "Label1");
    label1_->setAlignment(Qt::AlignCenter);
    label1_->setFrameStyle(QFrame::Box | QFrame::Plain);
    label1_->setBackgroundRole(QPalette::Base);
    label1_->setForegroundRole(QPalette::Text);
    label1_->setAutoFillBackground(true);

    frame1_ = named(new QGroupBox("Type Of Circuit", inner), "Frame1");
    option1_ = named(new QRadioButton("Series", frame1_), "Option1");
    option2_ = named(new QRadioButton("Parallel", frame1_), "Option2");

    command1_ = button("Begin", "Command1", inner);
    command3_ = button("Another?", "Command3", inner);
    command2_ = button("End ", "Command2", inner);
    command2_->setAccessibleName("End");

    text1_ = named(new PasteSafeTextEdit(inner), "Text1");
    text1_->setAccessibleName("Instructions");
    text1_->setAcceptRichText(false);
    text1_->setTabChangesFocus(true);
    text1_->setFocusPolicy(Qt::ClickFocus);
    // A plain box, as the heading has, is drawn whole at every scale; the
    // style's own frame loses its top and bottom lines where the box does not
    // start on a whole device pixel (at 1.5 below a 19-pixel menu bar).
    text1_->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Breaking only between words keeps a long paste linear: Qt's fallback of
    // breaking inside a word that is wider than the box takes time that
    // grows with the square of its length.
    text1_->setWordWrapMode(QTextOption::WordWrap);
    setCentredText(text1_, IntroductoryText);
    // Text1 never takes the focus, so a screen reader would never read it;
    // while it is shown, the option button that takes the focus first
    // carries its text, as Another? carries the result. (A window's own
    // description is not read by every screen reader: Orca from 48 on leaves
    // it out for the first window it meets.)
    option1_->setAccessibleDescription(text1_->toPlainText());

    // A paste that does not fit is refused whole, as in Text1.
    text2_ = named(new LineField(" ", inner), "Text2");
    text2_->setAccessibleName("Result");
    text2_->setAlignment(Qt::AlignCenter);
    text2_->hide();

    setTabOrder(option1_, option2_);
    setTabOrder(option2_, command1_);
    setTabOrder(command1_, command2_);
    setTabOrder(command2_, text2_);
    setTabOrder(text2_, command3_);

    connect(command1_, &QPushButton::clicked, this, &Circuit::Command1Click);
    connect(command3_, &QPushButton::clicked, this, &Circuit::Command3Click);
    connect(command2_, &QPushButton::clicked, this, &Circuit::Command2Click);

    layOut(Placement::FromTable);
    // The frame the window manager gives the window may be larger than the
    // style's guess at it, another screen smaller, a new font larger.
    whenLayoutMayChange(this, [this] { layOut(Placement::WhereItStands); });
}

Circuit::~Circuit() = default;

void Circuit::layOut(Placement placement)
{
    // The menu bar is measured in the application's font, before the window
    // takes the font of the scale the screen allows.
    setFont(QFont());
    const double scale =
        windowScale(this, layout::Circuit, QSize(0, menuBar()->sizeHint().height()));
    setFont(layoutFont(scale));
    label1_->setFont(scaledFont(headingFont(), scale));
    text1_->setFont(scaledFont(introductionFont(), scale));
    const std::pair<QWidget*, Twips> places[] = {
        {label1_, layout::CircuitLabel1},     {frame1_, layout::CircuitFrame1},
        {option1_, layout::CircuitOption1},   {option2_, layout::CircuitOption2},
        {command1_, layout::CircuitCommand1}, {command3_, layout::CircuitCommand3},
        {command2_, layout::CircuitCommand2}, {text1_, layout::CircuitText1},
        {text2_, layout::CircuitText2}};
    for (const auto& [control, place] : places)
        control->setGeometry(twipsRect(place, scale));
    // A style may draw the frame's line below its caption rather than
    // through it (Fusion does), across the option buttons' places: there the
    // options move down to the top of the frame's inside, as the style
    // gives it, and the frame grows by as much.
    if (const int below = frame1_->contentsRect().top() - option1_->y(); below > 0) {
        for (QWidget* option : {static_cast<QWidget*>(option1_), static_cast<QWidget*>(option2_)})
            option->move(option->x(), option->y() + below);
        frame1_->resize(frame1_->width(), frame1_->height() + below);
    }

    // Left and Top place the inner area, below the menu bar, on the screen;
    // laid out again, the window keeps its top-left corner.
    const QRect area = twipsRect(layout::Circuit, scale);
    const int menuHeight = menuBar()->sizeHint().height();
    const QPoint topLeft = placement == Placement::FromTable
                               ? area.topLeft() - QPoint(0, menuHeight)
                               : geometry().topLeft();
    setGeometry(QRect(topLeft, QSize(area.width(), area.height() + menuHeight)));
    keepOnScreen(this, PlacedBy::InnerArea);
}

void Circuit::Load()
{
    command3_->hide();
}

void Circuit::Command1Click()
{
    const bool series = option1_->isChecked();
    const bool parallel = option2_->isChecked();
    if (!series && !parallel) {
        dialogs_.ShowMessage("You Must Select the Type of Circuit", MessageStyle::Plain, "");
    } else {
        text1_->hide();
        option1_->setAccessibleDescription(QString());
        text2_->hide();
        const CircuitKind kind = series ? CircuitKind::Series : CircuitKind::Parallel;
        const std::string separator = QLocale::system().groupSeparator().toStdString();
        text2_->setText(QString::fromStdString(FindTotal(kind, table_, dialogs_, separator)));
        text2_->show();
        command1_->setEnabled(false);
        command3_->show();
        // The line beside the focus is not read out; the button that takes
        // the focus carries it, so the result is heard with "Another?".
        command3_->setAccessibleDescription(text2_->text());
        command3_->setFocus();
    }
    clearOption(option1_);
    clearOption(option2_);
}

void Circuit::Command3Click()
{
    clearOption(option1_);
    clearOption(option2_);
    command3_->hide();
    // Left to itself, Qt would hand the focus to whichever option button of
    // the group had it last.
    option1_->setFocus(Qt::TabFocusReason);
    command1_->setEnabled(true);
    text2_->hide();
    setCentredText(text1_, "Select Type of Circuit and Click Begin");
    text1_->show();
    option1_->setAccessibleDescription(text1_->toPlainText());
}

// The farewell window comes first, and this one goes once it is active, so
// that a key typed right after End (Space for Good-Bye) reaches it.
void Circuit::Command2Click()
{
    if (!thanks_)
        thanks_ = std::make_unique<Thanks>();
    typeAhead_.hold();
    thanks_->show();
    thanks_->activateWindow();
    typeAhead_.deliverTo(thanks_.get(), [this] { hide(); });
}

void Circuit::AboutClick()
{
    dialogs_.ShowMessage(std::string("Strandel\nTotal Resistance ") + Version +
                             ": resistors in series or in parallel.\n"
                             "Written by Vindrel with Qt " +
                             qVersion() + ".",
                         MessageStyle::Plain, "");
}

} // namespace totalres
