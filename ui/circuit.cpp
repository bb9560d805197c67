#include "circuit.h"

#include "icon.h"
#include "qtdialogs.h"
#include "thanks.h"
#include "twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QPainter>
#include <QTextEdit>

namespace {

const QString IntroductoryText = QStringLiteral(
    "This program will allow you to enter up to four resistor values, and then \n"
    "calculate the total resistance of the  circuit.  It will check data entry to \n"
    "insure all input is acceptable. \n");

template <typename Control>
Control* place(Control* control, const char* name, QRect geometry)
{
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

QPushButton* button(const QString& caption, const char* name, QRect geometry, QWidget* parent)
{
    auto* pushButton = place(new QPushButton(caption, parent), name, geometry);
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

// A frame with its caption on its top line, the option buttons inside it.
// Drawn here rather than by a style sheet, which would bring Qt's style-sheet
// machinery into memory at every start for this one frame.
class CaptionedFrame : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QFontMetrics metrics = fontMetrics();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(palette().color(QPalette::Mid));
        const QRectF border = QRectF(rect()).adjusted(0.5, metrics.height() / 2 + 0.5, -0.5, -0.5);
        painter.drawRoundedRect(border, 3, 3);

        const int padding = metrics.averageCharWidth() / 2;
        const QRect caption(8, 0, metrics.horizontalAdvance(title()) + 2 * padding, metrics.height());
        painter.fillRect(caption, palette().window());
        style()->drawItemText(&painter, caption, Qt::AlignCenter, palette(), isEnabled(), title(),
                              QPalette::WindowText);
    }
};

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

    auto* inner = new QWidget(this);
    inner->setObjectName("inner");
    setCentralWidget(inner);

    label1_ = place(new QLabel("Finding Total Resistance", inner), "Label1",
                    twipsRect(480, 120, 5655, 495));
    label1_->setAlignment(Qt::AlignCenter);
    label1_->setFrameStyle(QFrame::Box | QFrame::Plain);
    label1_->setBackgroundRole(QPalette::Base);
    label1_->setForegroundRole(QPalette::Text);
    label1_->setAutoFillBackground(true);
    QFont heading("Arial");
    heading.setPointSizeF(14.25);
    heading.setUnderline(true);
    label1_->setFont(heading);

    frame1_ = place(new CaptionedFrame("Type Of Circuit", inner), "Frame1",
                    twipsRect(1920, 720, 2775, 975));
    option1_ = place(new QRadioButton("Series", frame1_), "Option1", twipsRect(600, 240, 1575, 255));
    option2_ = place(new QRadioButton("Parallel", frame1_), "Option2",
                     twipsRect(600, 480, 1575, 375));

    command1_ = button("Begin", "Command1", twipsRect(720, 1800, 1575, 495), inner);
    command3_ = button("Another?", "Command3", twipsRect(2640, 1800, 1455, 495), inner);
    command2_ = button("End ", "Command2", twipsRect(4440, 1800, 1575, 495), inner);
    command2_->setAccessibleName("End");

    text1_ = place(new QTextEdit(inner), "Text1", twipsRect(600, 2400, 5535, 1215));
    text1_->setAccessibleName("Instructions");
    text1_->setAcceptRichText(false);
    text1_->setTabChangesFocus(true);
    text1_->setFocusPolicy(Qt::ClickFocus);
    // The introduction's lines are laid out for a narrow 8-point face.
    text1_->setFont(QFont("Arial", 8));
    setCentredText(text1_, IntroductoryText);

    text2_ = place(new QLineEdit(" ", inner), "Text2", twipsRect(600, 3720, 5535, 375));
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

    // Left and Top place the inner area, below the menu bar, on the screen.
    const QRect area = twipsRect(1620, 1755, 6690, 4140);
    const int menuHeight = menuBar()->sizeHint().height();
    setGeometry(area.left(), area.top() - menuHeight, area.width(), area.height() + menuHeight);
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
        text2_->hide();
        const CircuitKind kind = series ? CircuitKind::Series : CircuitKind::Parallel;
        text2_->setText(QString::fromStdString(FindTotal(kind, table_, dialogs_)));
        text2_->show();
        command1_->setEnabled(false);
        command3_->show();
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
    command1_->setEnabled(true);
    text2_->hide();
    setCentredText(text1_, "Select Type of Circuit and Click Begin");
    text1_->show();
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
    dialogs_.ShowMessage("Strandel\n"
                         "Total resistance of resistors in series or in parallel.\n"
                         "Written by Vindrel with Qt " +
                             std::string(qVersion()) + ".",
                         MessageStyle::Plain, "");
}
