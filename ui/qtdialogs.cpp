// SPDX-License-Identifier: MIT
#include "ui/qtdialogs.h"

#include "ui/questionbox.h"
#include "ui/screenfit.h"
#include "ui/twips.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <optional>

namespace totalres {

namespace {

// A message box that stays up once it is answered, until the window after it
// is active: OK, Return, Escape and the close box answer it, and the close
// of its window that Qt's message box does then waits for putAway().
class MessageBox final : public QMessageBox {
    Q_OBJECT

public:
    MessageBox(Icon icon, const QString& caption, const QString& text, QWidget* owner)
        : QMessageBox(icon, caption, QString(), Ok, owner)
    {
        setObjectName("ShowMessage");
        // Qt's message boxes are modal unless told otherwise; the
        // type-ahead blocks the owner instead.
        setWindowModality(Qt::NonModal);
        setTextFormat(Qt::PlainText);
        // Left selectable, the message's label takes the focus on a click,
        // and Orca from 51 on no longer reads a label that can take the
        // focus as the alert's text.
        setTextInteractionFlags(Qt::NoTextInteraction);
        setText(text);
        // The box sizes itself to its text, which may be shorter than its
        // caption with the title bar's buttons ("Last Resistor, Please!"); a
        // strut across the bottom of its grid keeps it wide enough.
        if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
            strut_ = new QSpacerItem(boxContentWidth(this), 0);
            grid->addItem(strut_, grid->rowCount(), 0, 1, grid->columnCount());
        }
        // The frame the window manager gives the box may be larger than the
        // style's guess at it, another screen smaller, a new font larger.
        whenLayoutMayChange(this, [this] {
            if (isVisible())
                layOut();
        });
        // OK, Return and Escape click the button; the close box closes.
        connect(this, &QMessageBox::buttonClicked, this, &MessageBox::answer);
        // Qt's message box closes its window as it is answered, before any
        // filter of its own could keep it: only the application's filters
        // come before that.
        QCoreApplication::instance()->installEventFilter(this);
    }

    ~MessageBox() override { QCoreApplication::instance()->removeEventFilter(this); }

    // The box is hidden from now on, as it closes.
    void putAway()
    {
        puttingAway_ = true;
        hide();
    }

    void setVisible(bool visible) override
    {
        if (visible || puttingAway_ || !isVisible())
            QMessageBox::setVisible(visible);
    }

signals:
    // Once, as it is answered in any way.
    void answered();

protected:
    // Qt centres the box over its owner as it shows it, and sizes it to its
    // text only then: the box is kept on the screen once it has its size.
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        keepOnScreen(this, PlacedBy::Frame);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close || puttingAway_ ||
            (watched != this && watched != static_cast<QObject*>(windowHandle())))
            return QMessageBox::eventFilter(watched, event);
        event->ignore();
        answer();
        return true;
    }

private:
    void answer()
    {
        if (!answered_) {
            answered_ = true;
            emit answered();
        }
    }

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
    bool answered_ = false;
    bool puttingAway_ = false;
};

} // namespace

QtDialogs::QtDialogs(QWidget* owner, TypeAhead& typeAhead) : owner_(owner), typeAhead_(typeAhead) {}

QtDialogs::QtDialogs(QWidget* owner)
    : owner_(owner), ownTypeAhead_(std::make_unique<TypeAhead>()), typeAhead_(*ownTypeAhead_)
{
}

// The boxes go with these dialogs, unless their owner has taken them along.
QtDialogs::~QtDialogs()
{
    delete answeredMessage_;
    delete question_;
}

void QtDialogs::ShowMessage(const std::string& text, MessageStyle style, const std::string& caption)
{
    auto* box = new MessageBox(
        style == MessageStyle::Stop ? QMessageBox::Critical : QMessageBox::NoIcon,
        caption.empty() ? QString(ApplicationTitle) : QString::fromStdString(caption),
        QString::fromStdString(text), owner_);
    const QPointer<MessageBox> alive(box);
    QEventLoop waiting;
    // The keys typed after the answer wait from the moment it is given: Qt
    // may hand the box a batch of them before its loop returns.
    QObject::connect(box, &MessageBox::answered, &waiting, [this, &waiting] {
        typeAhead_.hold();
        waiting.exit();
    });
    QObject::connect(box, &QObject::destroyed, &waiting, &QEventLoop::quit);
    opening(box);
    box->show();
    waiting.exec(QEventLoop::DialogExec);
    if (alive) {
        delete answeredMessage_;
        answeredMessage_ = box;
    }
    answered();
}

std::string QtDialogs::AskText(const std::string& prompt, int leftTwips, int topTwips)
{
    if (!question_) {
        question_ = new QuestionBox(owner_);
        question_->setWindowTitle(ApplicationTitle);
        // Keys typed after an answer wait for the next question.
        QObject::connect(question_, &QuestionBox::answered, &typeAhead_, &TypeAhead::hold);
        QObject::connect(question_, &QuestionBox::closing, &typeAhead_, &TypeAhead::hold);
    }
    QuestionBox* box = question_;
    opening(box);
    const std::optional<QString> answer =
        box->ask(QString::fromStdString(prompt), twipsPoint(leftTwips, topTwips, layoutScale()));
    answered();
    return answer ? answer->toStdString() : std::string();
}

void QtDialogs::opening(QDialog* box)
{
    boxOpen_ = true;
    typeAhead_.hold();
    typeAhead_.block(owner_);
    QTimer::singleShot(0, box, [this, box] {
        // A box that is up already (the question box, from one question to
        // the next) keeps the keyboard; one shown anew is asked to take it,
        // where the desktop has not given it yet.
        if (!box->isActiveWindow())
            box->activateWindow();
        typeAhead_.deliverTo(box, [this, box] { putAwayTheBoxBefore(box); });
    });
}

void QtDialogs::answered()
{
    boxOpen_ = false;
    // The owner takes input again, as after a modal box, though the box
    // stays up until the owner is active.
    typeAhead_.unblock();
    QTimer::singleShot(0, &typeAhead_, [this] { settle(); });
}

void QtDialogs::settle()
{
    if (boxOpen_)
        return;
    if (!owner_ || !owner_->isVisible()) {
        putAwayTheBoxBefore(nullptr);
        return;
    }
    // Not every platform or window manager gives the keyboard back by itself.
    owner_->activateWindow();
    typeAhead_.deliverTo(owner_, [this] { putAwayTheBoxBefore(nullptr); });
}

void QtDialogs::putAwayTheBoxBefore(QDialog* next)
{
    // Put away, not deleted: on X11 the keys typed just before the next
    // window took the keyboard were sent to the box's window, and Qt hands a
    // key for a window it still knows to the window with the focus, but
    // drops one for a window it has forgotten. The next message box takes
    // its place.
    if (answeredMessage_ && answeredMessage_ != next && answeredMessage_->isVisible())
        static_cast<MessageBox*>(answeredMessage_.data())->putAway();
    // The question box goes too while a message stands in for it, and comes
    // back with its next question as a window shown anew, which a compositor
    // gives the keyboard whether or not it lets a program ask for it (weston
    // offers no xdg_activation_v1 from version 16 on).
    if (next != question_ && question_ && question_->isVisible())
        question_->hide();
}

} // namespace totalres

#include "qtdialogs.moc"
