// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QTextEdit>

class QMenu;

namespace totalres {

// How much text the introduction's box takes: a few lines are all it needs.
// A paste, a drop or a key that would go beyond it is refused whole, with a
// beep, as in a LineField.
inline constexpr int IntroductionRoom = 16384;

// A plain-text box that survives whatever a paste or a drop hands it, and
// takes it only where it fits in the box's room. Qt's rich-text control reads
// the data without checking that there is any, and an empty clipboard, as
// after a login on X11, gives it none; every way in (the keys, the middle
// button, a drop) goes through these two functions; keys and an input
// method's text are held to the room as well. Its context menu is kept once
// closed, as a LineField's is.
class PasteSafeTextEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit PasteSafeTextEdit(QWidget* parent = nullptr, int room = IntroductionRoom);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    qsizetype addedByKey(const QKeyEvent* event) const;
    // Whether `added` characters fit in place of the selection.
    bool fits(qsizetype added) const;

    int room_;
    QPointer<QMenu> menu_;
};

} // namespace totalres
