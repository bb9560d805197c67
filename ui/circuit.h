// SPDX-License-Identifier: MIT
#pragma once

// The program's windows and how they fit together.
//
// main() creates Circuit, runs its Load handler and shows it. Begin reads the
// option buttons, hides the texts and hands the chosen kind, the window's
// ResistorTable and its Dialogs to FindTotal (calc/), which asks for the values
// in boxes that block the window as modal ones would, and gives back the
// result line; Begin shows it. Another? makes ready for the next calculation;
// End shows Thanks and hides Circuit once Thanks is active, and Thanks'
// Good-Bye or close box ends the program. All along, TypeAhead holds the keys
// typed while one window gives way to the next, and hands them to the next
// once it is active.

#include "calc/resistorentry.h"
#include "ui/screenfit.h"
#include "ui/typeahead.h"

#include <QMainWindow>

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

namespace totalres {

class QtDialogs;
class Thanks;

// The main window: choose Series or Parallel, Begin runs one calculation
// through the window's Dialogs and shows its result line, Another? makes
// ready for the next, End hands over to the farewell window.
class Circuit : public QMainWindow {
    Q_OBJECT

public:
    // Asks and reports through real message and input boxes owned by this window.
    Circuit();
    // Asks and reports through `dialogs`, which must outlive the window.
    explicit Circuit(Dialogs& dialogs);
    ~Circuit() override;

    void Load();

private:
    explicit Circuit(Dialogs* dialogs);

    // Places and sizes every control and the window from the table, at the
    // scale the font and the screen allow.
    void layOut(Placement placement);

    void Command1Click(); // Begin
    void Command3Click(); // Another?
    void Command2Click(); // End
    void AboutClick();

    TypeAhead typeAhead_;
    std::unique_ptr<QtDialogs> ownDialogs_;
    Dialogs& dialogs_;
    ResistorTable table_{};
    std::unique_ptr<Thanks> thanks_;

    QLabel* label1_;
    QGroupBox* frame1_;
    QRadioButton* option1_;
    QRadioButton* option2_;
    QPushButton* command1_;
    QPushButton* command3_;
    QPushButton* command2_;
    QTextEdit* text1_;
    QLineEdit* text2_;
};

} // namespace totalres
