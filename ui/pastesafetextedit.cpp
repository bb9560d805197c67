// SPDX-License-Identifier: MIT
#include "ui/pastesafetextedit.h"

#include <QMimeData>

namespace totalres {

bool PasteSafeTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText();
}

void PasteSafeTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (canInsertFromMimeData(source))
        insertPlainText(source->text());
}

} // namespace totalres
