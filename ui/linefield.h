// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>
#include <QPointer>

class QMenu;

namespace totalres {

// How much text a one-line field takes. A value or the result line needs far
// less; a paste, a drop or a key that would go beyond it is refused whole,
// with a beep, and the field keeps what it had. A field that holds megabytes
// would make every key after the paste slow, and could take all the
// program's memory.
inline constexpr int LineRoom = 4096;

// A one-line field held to LineRoom through Qt's own checks of what comes
// in (maxLength and a validator), whose context menu is kept once closed.
class LineField : public QLineEdit {
    Q_OBJECT

public:
    explicit LineField(QWidget* parent = nullptr);
    LineField(const QString& text, QWidget* parent);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QPointer<QMenu> menu_;
};

} // namespace totalres
