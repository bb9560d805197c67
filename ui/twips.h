// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QRect>

namespace totalres {

// A place on the screen or in a window, in twips: left, top, width, height.
struct Twips {
    int left;
    int top;
    int width;
    int height;
};

// The windows are laid out in twips, at 15 twips to a logical pixel (1440 to
// the inch at 96 dpi); Qt's high-dpi scaling takes it from there.
inline constexpr int TwipsPerPixel = 15;

constexpr QPoint twipsPoint(int left, int top)
{
    return {left / TwipsPerPixel, top / TwipsPerPixel};
}

constexpr QRect twipsRect(Twips place)
{
    return {twipsPoint(place.left, place.top),
            QSize(place.width / TwipsPerPixel, place.height / TwipsPerPixel)};
}

} // namespace totalres
