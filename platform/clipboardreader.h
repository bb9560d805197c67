// SPDX-License-Identifier: MIT
#pragma once

#include <QClipboard>
#include <QString>

#include <chrono>

namespace totalres {

// What a paste finds in the clipboard or the selection, asked for apart
// from Qt.
struct ClipboardReading {
    enum class Found {
        // The program holds it itself: Qt hands it over without asking anyone.
        HeldHere,
        // No one holds it, or its holder offers no text.
        NoText,
        Text,
        // Its holder did not hand the whole text over within the limit.
        NoAnswer,
        // It cannot be asked apart from Qt.
        CannotAsk,
    };
    Found found = Found::NoText;
    QString text;
};

// Asks the program that holds the clipboard or the selection for its text,
// the whole transfer within one limit, so that a holder that is slow, stopped
// or hostile costs a paste at most that long. Qt asks without such a limit
// for the whole: several requests a paste, each waited for up to five
// seconds, and every window frozen meanwhile.
class ClipboardReader {
public:
    ClipboardReader() = default;
    ClipboardReader(const ClipboardReader&) = delete;
    ClipboardReader& operator=(const ClipboardReader&) = delete;
    virtual ~ClipboardReader() = default;
    virtual ClipboardReading read(QClipboard::Mode mode, std::chrono::milliseconds limit) = 0;
};

} // namespace totalres
