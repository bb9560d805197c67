// SPDX-License-Identifier: MIT
#include "ui/waylandclipboard.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>

namespace totalres {

bool waylandHolderAnswers(QClipboard::Mode mode, int limitMs)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (mode == QClipboard::Clipboard ? clipboard->ownsClipboard() : clipboard->ownsSelection())
        return true;
    // What is offered is known without asking the holder.
    const QMimeData* offer = clipboard->mimeData(mode);
    if (!offer || !offer->hasText())
        return true;
    QElapsedTimer waited;
    waited.start();
    // Empty, whether the holder wrote nothing or did not write at all; only
    // the time tells them apart.
    const bool wrote = !offer->data("text/plain;charset=utf-8").isEmpty();
    return wrote || waited.elapsed() < limitMs;
}

} // namespace totalres
