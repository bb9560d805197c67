// SPDX-License-Identifier: MIT
#include "ui/questionbox.h"

#include "ui/pastesafetextedit.h"
#include "ui/screenfit.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace totalres {

QuestionBox::QuestionBox(QWidget* owner)
    : QDialog(owner), column_(new QVBoxLayout(this)), prompt_(new QLabel(this))
{
    setObjectName("AskText");
    setWindowModality(Qt::ApplicationModal);

    // The stock input box's arrangement: prompt, field, then the buttons.
    prompt_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    column_->setSizeConstraint(QLayout::SetMinAndMaxSize);
    column_->addWidget(prompt_);
    for (QLineEdit*& field : fields_) {
        field = new QLineEdit(this);
        // Qt's own limit would cut a long paste short without a word.
        giveRoom(field, LineRoom);
        field->hide();
        column_->addWidget(field);
    }
    column_->addWidget(buttons);

    // OK answers without putting the box away; Cancel, Escape and the close
    // box reject it, which does.
    connect(buttons, &QDialogButtonBox::accepted, this, &QuestionBox::takeAnswer);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(this, &QDialog::finished, this, [this](int result) {
        if (result == Accepted && waiting_)
            answer_ = field()->text();
        stopWaiting();
    });
    // The frame the window manager gives the box may be larger than the
    // style's guess at it, and another screen smaller.
    whenFramedOrMoved(this, [this] { layOut(); });
}

std::optional<QString> QuestionBox::ask(const QString& prompt, QPoint place)
{
    prompt_->setText(prompt);
    turnToNextField(prompt);
    // An explicit place keeps Qt from centring the box over its owner.
    move(place);
    layOut();
    show();

    const QPointer<QuestionBox> alive(this);
    QEventLoop waiting;
    connect(this, &QObject::destroyed, &waiting, &QEventLoop::quit);
    waiting_ = &waiting;
    answer_.reset();
    emit questionAsked();
    waiting.exec(QEventLoop::DialogExec);
    if (!alive)
        return std::nullopt;
    waiting_ = nullptr;
    return answer_;
}

// Each question is answered in the next of three fields, named by the
// question, which takes the focus from the last one: a screen reader speaks
// a field as it takes the focus, and hears nothing of a new name on the field
// it is already on. A field is emptied as it steps aside, while it has no
// focus; a screen reader that hears of that only once the field has the
// focus again takes it for the focus moving there unannounced. With three
// fields, the news of a field emptied comes before the question after next,
// so a screen reader has heard it by the time that field is used again.
// It is emptied with its undo history (QLineEdit::setText, where clear()
// could be undone), so that no Ctrl+Z, redo or context menu brings back an
// answer given to another question or calculation.
void QuestionBox::turnToNextField(const QString& question)
{
    QLineEdit* last = fields_[current_];
    current_ = (current_ + 1) % fields_.size();
    QLineEdit* next = fields_[current_];
    next->setAccessibleName(question);
    prompt_->setBuddy(next);
    setTabOrder(next, ok_);
    next->show();
    next->setFocus();
    last->hide();
    last->setText(QString());
}

void QuestionBox::layOut()
{
    // A wider field leaves room for the caption in a title bar.
    for (QLineEdit* field : fields_)
        field->setMinimumWidth(boxContentWidth(this));
    fitBoxFont(this);
    adjustSize();
    keepOnScreen(this, PlacedBy::Frame);
}

bool QuestionBox::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    // A box that is up follows a new application font as the windows do; by
    // now its prompt, field and buttons have the new font.
    if (event->type() == QEvent::ApplicationFontChange && isVisible())
        layOut();
    return handled;
}

void QuestionBox::done(int result)
{
    emit closing();
    QDialog::done(result);
}

void QuestionBox::comeBack()
{
    show();
    setFocus();
}

QString QuestionBox::prompt() const
{
    return prompt_->text();
}

QLineEdit* QuestionBox::field() const
{
    return fields_[current_];
}

void QuestionBox::takeAnswer()
{
    // An OK that comes after the answer, before the next question, answers
    // nothing.
    if (!waiting_)
        return;
    answer_ = field()->text();
    emit answered();
    stopWaiting();
}

void QuestionBox::stopWaiting()
{
    if (waiting_)
        waiting_->exit();
    waiting_ = nullptr;
}

} // namespace totalres
