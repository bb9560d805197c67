// SPDX-License-Identifier: MIT
#include "ui/circuit.h"

#include "ui/icon.h"
#include "ui/layout.h"
#include "ui/pastesafetextedit.h"
#include "ui/qtdialogs.h"
#include "ui/screenfit.h"
#include "ui/thanks.h"
#include "version.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

namespace totalres {

namespace {

constexpr char IntroductoryText[] =
    "This program will allow you to enter up to four resistor values, and then \n"
    "calculate the total resistance of the  circuit.  It will check data entry to \n"
    "insure all input is acceptable. \n";

template <typename Control>
Control* place(Control* control, const char* name, Twips geometry, double scale)
{
    control->setObjectName(name);
    control->setGeometry(twipsRect(geometry, scale));
    return control;
}

QPushButton* button(const char* caption, const char* name, Twips geometry, double scale,
                    QWidget* parent)
{
    auto* pushButton = place(new QPushButton(caption, parent), name, geometry, scale);
    // Enter presses the focused button, as Space does; no button is the default.
    pushButton->setAutoDefault(true);
    return pushButton;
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

Circuit::Circuit() : Circuit(std::make_unique<QtDialogs>(this), nullptr) {}

Circuit::Circuit(Dialogs& dialogs) : Circuit(nullptr, &dialogs) {}

Circuit::Circuit(std::unique_ptr<QtDialogs> ownDialogs, Dialogs* dialogs)
    : ownDialogs_(std::move(ownDialogs)), dialogs_(dialogs ? *dialogs : *ownDialogs_)
{
    setObjectName("Circuit");
    setWindowTitle("Finding Total Resistance in a Circuit");
    setWindowIcon(boltIcon());

    QAction* about = menuBar()->addAction("&About");
    about->setObjectName("About");
    connect(about, &QAction::triggered, this, &Circuit::AboutClick);

    // Read once: the windows keep the layout they were made with.
    const double scale = layoutScale();

    auto* inner = new QWidget(this);
    inner->setObjectName("inner");
    setCentralWidget(inner);

    label1_ = place(new QLabel("Finding Total Resistance", inner), "Label1", layout::CircuitLabel1,
                    scale);
    label1_->setAlignment(Qt::AlignCenter);
    label1_->setFrameStyle(QFrame::Box | QFrame::Plain);
    label1_->setBackgroundRole(QPalette::Base);
    label1_->setForegroundRole(QPalette::Text);
    label1_->setAutoFillBackground(true);
    QFont heading("Arial");
    heading.setPointSizeF(14.25);
    heading.setUnderline(true);
    label1_->setFont(scaledFont(heading, scale));

    frame1_ =
        place(new QGroupBox("Type Of Circuit", inner), "Frame1", layout::CircuitFrame1, scale);
    option1_ = place(new QRadioButton("Series", frame1_), "Option1", layout::CircuitOption1, scale);
    option2_ =
        place(new QRadioButton("Parallel", frame1_), "Option2", layout::CircuitOption2, scale);

    command1_ = button("Begin", "Command1", layout::CircuitCommand1, scale, inner);
    command3_ = button("Another?", "Command3", layout::CircuitCommand3, scale, inner);
    command2_ = button("End ", "Command2", layout::CircuitCommand2, scale, inner);
    command2_->setAccessibleName("End");

    text1_ = place(new PasteSafeTextEdit(inner), "Text1", layout::CircuitText1, scale);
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
    // The introduction's lines are laid out for a narrow 8-point face.
    text1_->setFont(scaledFont(QFont("Arial", 8), scale));
    setCentredText(text1_, IntroductoryText);
    // Text1 never takes the focus, so a screen reader would never read it;
    // while it is shown, the window carries its text, which is read when the
    // window comes to the front.
    setAccessibleDescription(text1_->toPlainText());

    text2_ = place(new QLineEdit(" ", inner), "Text2", layout::CircuitText2, scale);
    text2_->setAccessibleName("Result");
    text2_->setAlignment(Qt::AlignCenter);
    // A paste that does not fit is refused whole, as in Text1.
    giveRoom(text2_, LineRoom);
    text2_->hide();

    setTabOrder(option1_, option2_);
    setTabOrder(option2_, command1_);
    setTabOrder(command1_, command2_);
    setTabOrder(command2_, text2_);
    setTabOrder(text2_, command3_);

    connect(command1_, &QPushButton::clicked, this, &Circuit::Command1Click);
    connect(command3_, &QPushButton::clicked, this, &Circuit::Command3Click);
    connect(command2_, &QPushButton::clicked, this, &Circuit::Command2Click);

    // Left and Top place the inner area, below the menu bar, on the screen.
    const QRect area = twipsRect(layout::Circuit, scale);
    const int menuHeight = menuBar()->sizeHint().height();
    setGeometry(area.left(), area.top() - menuHeight, area.width(), area.height() + menuHeight);
    keepOnScreen(this, PlacedBy::InnerArea);
}

Circuit::~Circuit() = default;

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
        setAccessibleDescription(QString());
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
    setAccessibleDescription(text1_->toPlainText());
}

void Circuit::Command2Click()
{
    hide();
    if (!thanks_)
        thanks_ = std::make_unique<Thanks>();
    thanks_->show();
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
