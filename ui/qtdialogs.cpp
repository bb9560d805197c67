// SPDX-License-Identifier: MIT
#include "ui/qtdialogs.h"

#include "ui/layout.h"
#include "ui/questionbox.h"
#include "ui/twips.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QTimer>

namespace totalres {

QtDialogs::QtDialogs(QWidget* owner) : owner_(owner) {}

// The input box goes with these dialogs, unless its owner has taken it along.
QtDialogs::~QtDialogs()
{
    delete question_;
}

void QtDialogs::ShowMessage(const std::string& text, MessageStyle style, const std::string& caption)
{
    QMessageBox box(style == MessageStyle::Stop ? QMessageBox::Critical : QMessageBox::NoIcon,
                    caption.empty() ? QString(ApplicationTitle) : QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok, owner_);
    box.setObjectName("ShowMessage");
    box.setTextFormat(Qt::PlainText);
    // The box sizes itself to its text, which may be shorter than its caption
    // with the title bar's buttons ("Last Resistor, Please!"); a strut across
    // the bottom of its grid keeps it wide enough.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(twipsPixels(layout::BoxContentWidth, layoutScale()), 0),
                      grid->rowCount(), 0, 1, grid->columnCount());
    // A message in the middle of the entry stands in for the question, which
    // comes back as soon as the message goes: the window manager then hands
    // the keyboard from one box to the other, never to the owner between
    // them, where a screen reader would announce whatever had the focus.
    if (question_ && question_->isVisible())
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
    }
    opening(question_);
    const std::optional<QString> answer = question_->ask(
        QString::fromStdString(prompt), twipsPoint(leftTwips, topTwips, layoutScale()));
    answered();
    return answer ? answer->toStdString() : std::string();
}

// Once the box is up, in its own event loop, it takes the keys typed ahead.
// Keys wait from the moment it is answered: Qt may still deliver a batch of
// them before the box's event loop returns.
void QtDialogs::opening(QDialog* box)
{
    boxOpen_ = true;
    QObject::connect(box, &QDialog::finished, &typeAhead_, &TypeAhead::hold, Qt::UniqueConnection);
    QTimer::singleShot(0, box, [this, box] {
        // A message takes the question's place once it is up itself.
        if (question_ && question_ != box)
            question_->hide();
        typeAhead_.release(box);
    });
}

// Until the next box is up, keys wait; if none comes, settle() gives them to
// the owner once the program is back in its main loop.
void QtDialogs::answered()
{
    boxOpen_ = false;
    QTimer::singleShot(0, &typeAhead_, [this] { settle(); });
}

void QtDialogs::settle()
{
    if (boxOpen_)
        return;
    if (question_)
        question_->hide();
    // Not every platform or window manager gives the keyboard back by itself.
    if (owner_ && owner_->isVisible())
        owner_->activateWindow();
    typeAhead_.release(owner_);
}

} // namespace totalres
