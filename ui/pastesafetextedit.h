// SPDX-License-Identifier: MIT
#pragma once

#include <QTextEdit>

class QLineEdit;

namespace totalres {

// How much text a field takes. A value or the result line needs far less than
// a line's room, the introduction a few lines; a paste, a drop or a key that
// would go beyond it is refused whole, with a beep, and the field keeps what
// it had. A field that holds megabytes would make every key after the paste
// slow, and could take all the program's memory.
inline constexpr int LineRoom = 4096;
inline constexpr int IntroductionRoom = 16384;

// Gives a one-line field `room` characters.
void giveRoom(QLineEdit* field, int room);

// A plain-text box that survives whatever a paste or a drop hands it, and
// takes it only where it fits in the box's room. Qt's rich-text control reads
// the data without checking that there is any, and an empty clipboard, as
// after a login on X11, gives it none; every way in (the keys, the middle
// button, a drop) goes through these two functions; keys and an input
// method's text are held to the room as well.
class PasteSafeTextEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit PasteSafeTextEdit(QWidget* parent = nullptr, int room = IntroductionRoom);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    qsizetype addedByKey(const QKeyEvent* event) const;
    // Whether `added` characters fit in place of the selection.
    bool fits(qsizetype added) const;

    int room_;
};

} // namespace totalres
