#include "qtdialogs.h"

#include "twips.h"

#include <QInputDialog>
#include <QMessageBox>

void QtDialogs::ShowMessage(const std::string& text, MessageStyle style, const std::string& caption)
{
    QMessageBox box(style == MessageStyle::Stop ? QMessageBox::Critical : QMessageBox::NoIcon,
                    caption.empty() ? ApplicationTitle : QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok, owner_);
    box.setObjectName("ShowMessage");
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::string QtDialogs::AskText(const std::string& prompt, int leftTwips, int topTwips)
{
    QInputDialog box(owner_);
    box.setObjectName("AskText");
    box.setWindowTitle(ApplicationTitle);
    box.setInputMode(QInputDialog::TextInput);
    box.setLabelText(QString::fromStdString(prompt));
    box.setTextValue(QString());
    // An explicit move keeps Qt from centring the box over its owner.
    box.move(twipsPoint(leftTwips, topTwips));
    if (box.exec() != QDialog::Accepted)
        return {};
    return box.textValue().toStdString();
}
