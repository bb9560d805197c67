#pragma once

#include "dialogs.h"

#include <QString>

class QWidget;

inline const QString ApplicationTitle = QStringLiteral("Total Resistance");

// The calculation's boxes as Qt message and input boxes. They are owned by
// `owner`, so that window takes no input while one is open.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* owner) : owner_(owner) {}

    void ShowMessage(const std::string& text, MessageStyle style,
                     const std::string& caption) override;
    std::string AskText(const std::string& prompt, int leftTwips, int topTwips) override;

private:
    QWidget* owner_;
};
