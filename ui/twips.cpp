// SPDX-License-Identifier: MIT
#include "ui/twips.h"

#include <QApplication>
#include <QFontInfo>

#include <algorithm>

namespace totalres {

double layoutScale()
{
    // The size Qt found, also for a font the user gave in pixels.
    return std::max(1.0, QFontInfo(QApplication::font()).pointSizeF() / LayoutPointSize);
}

QFont scaledFont(QFont font, double scale)
{
    font.setPointSizeF(font.pointSizeF() * scale);
    return font;
}

} // namespace totalres
