// SPDX-License-Identifier: MIT
#pragma once

#include <QClipboard>
#include <QObject>

namespace totalres {

// Keeps a paste from freezing the program. Qt asks the program that holds
// the clipboard for its text and waits for it, up to five seconds a request
// and three requests a paste, with every window frozen meanwhile. Before a
// text box pastes, the holder is asked first, apart from Qt: one that does
// not answer within a second gets a beep and no paste, and the keys typed
// meanwhile follow in order. One that answers, however slowly, is let be.
class ClipboardGuard : public QObject {
    Q_OBJECT

public:
    ClipboardGuard();
    ~ClipboardGuard() override;

    // Whether the program that holds the clipboard (or the selection) answers
    // within `limitMs`, or none holds it.
    static bool holderAnswers(QClipboard::Mode mode, int limitMs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace totalres
