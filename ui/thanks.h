#pragma once

#include <QWidget>

// The farewell window. Good-Bye, like its close box, ends the program.
class Thanks : public QWidget {
public:
    Thanks();

protected:
    void closeEvent(QCloseEvent* event) override;
};
