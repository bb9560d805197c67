// SPDX-License-Identifier: MIT
#include "ui/twips.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>

#include <algorithm>

namespace totalres {

double layoutScale()
{
    const QFont font = QApplication::font();
    // The size Qt found, also for a font the user gave in pixels.
    const double points = QFontInfo(font).pointSizeF() / LayoutPointSize;
    const double lines = QFontMetricsF(font).height() / LayoutLineHeight;
    return std::max({1.0, points, lines});
}

QFont scaledFont(QFont font, double scale)
{
    font.setPointSizeF(font.pointSizeF() * scale);
    return font;
}

} // namespace totalres
