// SPDX-License-Identifier: MIT
#include "ui/qtdialogs.h"

#include "ui/questionbox.h"
#include "ui/screenfit.h"
#include "ui/twips.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QMessageBox>
#include <QTimer>

#include <functional>

namespace totalres {

namespace {

// A message box that says when it is about to go, before its window does:
// a button hides it before it is done, the close box after.
class MessageBox final : public QMessageBox {
    Q_OBJECT

public:
    MessageBox(Icon icon, const QString& caption, const QString& text, QWidget* owner)
        : QMessageBox(icon, caption, QString(), Ok, owner)
    {
        setObjectName("ShowMessage");
        setTextFormat(Qt::PlainText);
        setText(text);
        // The box sizes itself to its text, which may be shorter than its
        // caption with the title bar's buttons ("Last Resistor, Please!"); a
        // strut across the bottom of its grid keeps it wide enough.
        if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
            strut_ = new QSpacerItem(boxContentWidth(this), 0);
            grid->addItem(strut_, grid->rowCount(), 0, 1, grid->columnCount());
        }
        // The frame the window manager gives the box may be larger than the
        // style's guess at it, and another screen smaller.
        whenFramedOrMoved(this, [this] { layOut(); });
    }

    std::function<void()> closing;

protected:
    bool event(QEvent* event) override
    {
        const bool handled = QMessageBox::event(event);
        // A box that is up follows a new application font as the windows do.
        if (event->type() == QEvent::ApplicationFontChange && isVisible())
            layOut();
        return handled;
    }

    // Qt centres the box over its owner as it shows it, and sizes it to its
    // text only then: the box is kept on the screen once it has its size.
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        keepOnScreen(this, PlacedBy::Frame);
    }

    void done(int result) override
    {
        if (closing)
            closing();
        QMessageBox::done(result);
    }

private:
    // The strut at the scale of the font and the screen, then the box's
    // size, which Qt works out from its text as it shows it or is given it.
    void layOut()
    {
        if (strut_) {
            strut_->changeSize(boxContentWidth(this), 0);
            layout()->invalidate();
        }
        setText(text());
        keepOnScreen(this, PlacedBy::Frame);
    }

    QSpacerItem* strut_ = nullptr;
};

} // namespace

QtDialogs::QtDialogs(QWidget* owner) : owner_(owner) {}

// The input box goes with these dialogs, unless its owner has taken it along.
QtDialogs::~QtDialogs()
{
    delete question_;
}

void QtDialogs::ShowMessage(const std::string& text, MessageStyle style, const std::string& caption)
{
    MessageBox box(style == MessageStyle::Stop ? QMessageBox::Critical : QMessageBox::NoIcon,
                   caption.empty() ? QString(ApplicationTitle) : QString::fromStdString(caption),
                   QString::fromStdString(text), owner_);
    // A message in the middle of the entry stands in for the question, which
    // comes back as soon as the message goes; meanwhile the keyboard waits
    // where no screen reader announces anything between the two.
    const bool questionComesBack = question_ && question_->isVisible();
    box.closing = [this, questionComesBack] { closing(questionComesBack); };
    QObject::connect(&box, &QMessageBox::buttonClicked, &box, [&box] { box.closing(); });
    if (questionComesBack)
        QObject::connect(&box, &QDialog::finished, question_, &QuestionBox::comeBack);
    opening(&box);
    box.exec();
    answered();
}

std::string QtDialogs::AskText(const std::string& prompt, int leftTwips, int topTwips)
{
    if (!question_) {
        question_ = new QuestionBox(owner_);
        question_->setWindowTitle(ApplicationTitle);
        QObject::connect(question_, &QuestionBox::answered, &typeAhead_, &TypeAhead::hold);
        // A message takes the question's place once it has the keyboard
        // itself, so that the keyboard is never left without a window: Qt
        // may take it for the window with the keyboard before the desktop
        // has given it, and the question would go with the keyboard.
        QObject::connect(&typeAhead_, &TypeAhead::reached, question_, [this](QWidget* window) {
            if (window == question_ || window == owner_)
                return;
            typeAhead_.keepKeyboardIn(window, TypeAhead::Stay::ForGood);
            question_->hide();
        });
        QObject::connect(question_, &QuestionBox::closing, question_, [this] { closing(false); });
    }
    opening(question_);
    const std::optional<QString> answer = question_->ask(
        QString::fromStdString(prompt), twipsPoint(leftTwips, topTwips, layoutScale()));
    answered();
    return answer ? answer->toStdString() : std::string();
}

// Once the box is up, in its own event loop and active, it takes the keys
// typed ahead, those typed while it was being made ready among them. Keys
// wait again from the moment it is answered: Qt may still deliver a batch of
// them before the box's event loop returns.
void QtDialogs::opening(QDialog* box)
{
    boxOpen_ = true;
    typeAhead_.hold();
    typeAhead_.takeInKeysAlreadyRead();
    QObject::connect(box, &QDialog::finished, &typeAhead_, &TypeAhead::hold, Qt::UniqueConnection);
    QTimer::singleShot(0, box, [this, box] { typeAhead_.release(box); });
}

// Until the next box is up, keys wait; if none comes, settle() gives them to
// the owner once the program is back in its main loop.
void QtDialogs::answered()
{
    boxOpen_ = false;
    QTimer::singleShot(0, &typeAhead_, [this] { settle(); });
}

// The keyboard stays with the program from one box to the next: until the
// next box is up, the owner has it, or, where the question comes back, a
// window that nothing announces.
void QtDialogs::closing(bool questionComesBack)
{
    typeAhead_.hold();
    // Keys Qt has already read for the box go with it, the window under it
    // being blocked by the box or by the question that comes back.
    typeAhead_.takeInKeysAlreadyRead();
    typeAhead_.keepKeyboardIn(owner_, questionComesBack ? TypeAhead::Stay::UntilTheNextBox
                                                        : TypeAhead::Stay::ForGood);
}

void QtDialogs::settle()
{
    if (boxOpen_)
        return;
    if (question_ && question_->isVisible()) {
        typeAhead_.keepKeyboardIn(owner_, TypeAhead::Stay::ForGood);
        question_->hide();
    }
    // Not every platform or window manager gives the keyboard back by itself.
    if (owner_ && owner_->isVisible())
        owner_->activateWindow();
    typeAhead_.release(owner_);
}

} // namespace totalres

#include "qtdialogs.moc"
