// SPDX-License-Identifier: MIT
#include "ui/twips.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace totalres {

namespace {

// A screen too small for the layout at a tenth of its font's size is left
// to the window manager.
constexpr double LeastFontShare = 0.1;

} // namespace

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
    // A font the user gave in pixels has no size in points.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * scale))));
    return font;
}

QFont layoutFont(double scale)
{
    const double fontScale = layoutScale();
    if (scale >= fontScale)
        return {};
    // Lines and places come in whole pixels, the style's indicators do not
    // shrink at all, and the layout has no pixel to spare at its own scale
    // (the frame's title touches the option button below it): a layout the
    // screen holds back gives its lines two pixels less than its own line at
    // that scale, the font made smaller a step at a time until they fit.
    const double lineRoom = LayoutLineHeight * scale - 2;
    QFont font;
    for (double share = scale / fontScale; share > LeastFontShare; share *= 0.97) {
        font = scaledFont(QApplication::font(), share);
        if (QFontMetrics(font).height() <= lineRoom)
            break;
    }
    return font;
}

} // namespace totalres
