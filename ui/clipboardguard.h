// SPDX-License-Identifier: MIT
#pragma once

#include "platform/clipboardreader.h"

#include <QObject>
#include <QPoint>

#include <memory>
#include <optional>

class QContextMenuEvent;

namespace totalres {

// Keeps a paste from freezing the program. Qt asks the program that holds
// the clipboard (or the selection, for the middle button) for its text and
// waits for it with every window frozen: up to five seconds a request and
// several requests a paste, or for ever where the holder keeps sending parts
// of a long text. Here the text is read apart from Qt, the whole transfer
// within a second, and put into the box through the box's own way in for a
// paste, so that its room still holds; a holder that has not handed it over
// by then gets a beep and no paste, and the keys typed meanwhile follow in
// order. So it is for the paste keys, the middle button and the Paste of a
// box's menu, which Qt's menu would ask the holder for to offer at all.
// What the program holds itself, Qt hands over without asking anyone, and
// is left to Qt.
class ClipboardGuard : public QObject {
    Q_OBJECT

public:
    // Reads the clipboard of the display Qt uses; where that cannot be
    // done, as off X11, Qt pastes as ever.
    ClipboardGuard();
    // Reads the clipboard through `reader`, which may be none.
    explicit ClipboardGuard(std::unique_ptr<ClipboardReader> reader);
    ~ClipboardGuard() override;

    // How long a paste waits at most for the holder's whole text.
    static constexpr std::chrono::milliseconds AnswerLimit{1000};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Pastes into `box`, at `point` for the middle button; false where Qt
    // is to paste instead.
    bool paste(QWidget* box, QClipboard::Mode mode, std::optional<QPoint> point);
    // The box's menu, its Paste offered for what the clipboard holds; false
    // where Qt is to show its own.
    bool offerMenu(QWidget* box, const QContextMenuEvent* event);

    std::unique_ptr<ClipboardReader> reader_;
};

} // namespace totalres
