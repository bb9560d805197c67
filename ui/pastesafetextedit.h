// SPDX-License-Identifier: MIT
#pragma once

#include <QTextEdit>

namespace totalres {

// A plain-text box that survives whatever a paste or a drop hands it. Qt's
// rich-text control reads the data without checking that there is any, and
// an empty clipboard, as after a login on X11, gives it none; every way in
// (the keys, the middle button, a drop) goes through these two functions.
class PasteSafeTextEdit : public QTextEdit {
    Q_OBJECT

public:
    using QTextEdit::QTextEdit;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace totalres
