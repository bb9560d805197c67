#include "qtdialogs.h"

#include "twips.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace {

// Gives the keyboard back to the owner when a box closes; not every platform
// or window manager does so by itself.
int execOwned(QDialog& box, QWidget* owner)
{
    const int result = box.exec();
    if (owner && owner->isVisible())
        owner->activateWindow();
    return result;
}

} // namespace

void QtDialogs::ShowMessage(const std::string& text, MessageStyle style, const std::string& caption)
{
    QMessageBox box(style == MessageStyle::Stop ? QMessageBox::Critical : QMessageBox::NoIcon,
                    caption.empty() ? ApplicationTitle : QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok, owner_);
    box.setObjectName("ShowMessage");
    box.setTextFormat(Qt::PlainText);
    execOwned(box, owner_);
}

std::string QtDialogs::AskText(const std::string& prompt, int leftTwips, int topTwips)
{
    QInputDialog box(owner_);
    box.setObjectName("AskText");
    box.setWindowTitle(ApplicationTitle);
    box.setInputMode(QInputDialog::TextInput);
    box.setLabelText(QString::fromStdString(prompt));
    box.setTextValue(QString());
    // Its layout sizes the box to the field: a wider field leaves room for
    // the caption in a title bar.
    if (auto* field = box.findChild<QLineEdit*>())
        field->setMinimumWidth(twipsRect(0, 0, 4200, 0).width());
    // An explicit move keeps Qt from centring the box over its owner.
    box.move(twipsPoint(leftTwips, topTwips));
    if (execOwned(box, owner_) != QDialog::Accepted)
        return {};
    return box.textValue().toStdString();
}
