// SPDX-License-Identifier: MIT
#pragma once

#include <QMainWindow>

namespace totalres {

// The farewell window. Good-Bye, like its close box, ends the program. A main
// window rather than a plain widget, so screen readers announce it as one.
class Thanks : public QMainWindow {
    Q_OBJECT

public:
    Thanks();

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace totalres
