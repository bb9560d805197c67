// SPDX-License-Identifier: MIT
#pragma once

#include "ui/screenfit.h"

#include <QMainWindow>

class QLabel;
class QPushButton;

namespace totalres {

// The farewell window. Good-Bye, like its close box, ends the program. A main
// window rather than a plain widget, so screen readers announce it as one.
class Thanks : public QMainWindow {
    Q_OBJECT

public:
    Thanks();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Places and sizes the window and its controls from the table, at the
    // scale the font and the screen allow.
    void layOut(Placement placement);

    QLabel* label1_;
    QPushButton* command1_;
};

} // namespace totalres
