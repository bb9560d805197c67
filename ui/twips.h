#pragma once

#include <QPoint>
#include <QRect>

// The windows are laid out in twips, at 15 twips to a logical pixel (1440 to
// the inch at 96 dpi); Qt's high-dpi scaling takes it from there.
inline constexpr int TwipsPerPixel = 15;

constexpr QPoint twipsPoint(int left, int top)
{
    return {left / TwipsPerPixel, top / TwipsPerPixel};
}

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return {twipsPoint(left, top), QSize(width / TwipsPerPixel, height / TwipsPerPixel)};
}
