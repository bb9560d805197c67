// SPDX-License-Identifier: MIT
#include "ui/questionbox.h"

#include "ui/linefield.h"
#include "ui/screenfit.h"

#include <QDialogButtonBox>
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

    // The stock input box's arrangement: prompt, field, then the buttons.
    prompt_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    column_->setSizeConstraint(QLayout::SetMinAndMaxSize);
    column_->addWidget(prompt_);
    for (LineField*& field : fields_) {
        field = new LineField(this);
        field->hide();
        column_->addWidget(field);
    }
    column_->addWidget(buttons);

    // OK answers; Cancel, Escape and the close box reject the box, which
    // gives no answer. Neither puts it away.
    connect(buttons, &QDialogButtonBox::accepted, this, &QuestionBox::takeAnswer);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The frame the window manager gives the box may be larger than the
    // style's guess at it, another screen smaller, a new font larger.
    whenLayoutMayChange(this, [this] {
        if (isVisible())
            layOut();
    });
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
    LineField* last = fields_[current_];
    current_ = (current_ + 1) % fields_.size();
    LineField* next = fields_[current_];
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
    for (LineField* field : fields_)
        field->setMinimumWidth(boxContentWidth(this));
    fitBoxFont(this);
    adjustSize();
    keepOnScreen(this, PlacedBy::Frame);
}

// The box stays up: its owner puts it away once the window after it is
// active, so that the keyboard never falls to no window in between.
void QuestionBox::done(int result)
{
    setResult(result);
    if (!waiting_)
        return;
    emit closing();
    stopWaiting();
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
