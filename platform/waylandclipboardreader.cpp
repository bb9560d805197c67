// SPDX-License-Identifier: MIT
#include "platform/waylandclipboardreader.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>

namespace totalres {

ClipboardReading WaylandClipboardReader::read(QClipboard::Mode mode,
                                              std::chrono::milliseconds limit)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (mode == QClipboard::Clipboard ? clipboard->ownsClipboard() : clipboard->ownsSelection())
        return {ClipboardReading::Found::HeldHere, {}};
    // What is offered is known without asking the holder.
    const QMimeData* offer = clipboard->mimeData(mode);
    if (!offer || !offer->hasText())
        return {ClipboardReading::Found::NoText, {}};
    QElapsedTimer waited;
    waited.start();
    // Empty, whether the holder wrote nothing or did not write at all; only
    // the time tells them apart.
    const QByteArray text = offer->data("text/plain;charset=utf-8");
    if (!text.isEmpty())
        return {ClipboardReading::Found::Text, QString::fromUtf8(text)};
    if (waited.elapsed() >= limit.count())
        return {ClipboardReading::Found::NoAnswer, {}};
    return {ClipboardReading::Found::NoText, {}};
}

} // namespace totalres
