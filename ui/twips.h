// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QRect>

class QFont;

namespace totalres {

// A place on the screen or in a window, in twips: left, top, width, height.
struct Twips {
    int left;
    int top;
    int width;
    int height;
};

// The windows are laid out in twips, at 15 twips to a logical pixel (1440 to
// the inch at 96 dpi), for Qt's default font on Debian: DejaVu Sans at 9
// points, its lines 14 pixels high. Qt's high-dpi scaling takes it from
// there. A font of more points, or one whose lines stand taller at its size,
// grows the whole layout by the same factor, as a higher dpi would, so that
// its texts keep their room.
inline constexpr int TwipsPerPixel = 15;
inline constexpr double LayoutPointSize = 9;
inline constexpr double LayoutLineHeight = 14;

// Logical pixels for a length in twips, in a layout grown by `scale`.
constexpr int twipsPixels(int twips, double scale)
{
    return static_cast<int>(twips * scale / TwipsPerPixel);
}

constexpr QPoint twipsPoint(int left, int top, double scale)
{
    return {twipsPixels(left, scale), twipsPixels(top, scale)};
}

constexpr QRect twipsRect(Twips place, double scale)
{
    return {twipsPoint(place.left, place.top, scale),
            QSize(twipsPixels(place.width, scale), twipsPixels(place.height, scale))};
}

// How much the application's font outgrows the one the layout was drawn
// for, in points or in line height; never below 1, so a smaller font keeps
// the layout as it is.
double layoutScale();

// `font`, grown by `scale`: for the texts whose face and size are fixed.
QFont scaledFont(QFont font, double scale);

// The font of a window laid out at `scale`: the application's own (an
// empty QFont, which inherits it whole) where that is the font's scale, and
// the application's shrunk with the layout where the screen holds the
// layout back, so that every text keeps its room.
QFont layoutFont(double scale);

} // namespace totalres
