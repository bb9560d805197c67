// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace totalres {

// Where a window's frame (title bar included) must go to lie inside
// `available`: where it already does, exactly where it stands; otherwise
// moved just enough, and against the area's top-left corner along a side
// where it is larger than the area.
QPoint placedInside(QRect frame, QRect available);

// How a window's position was given: by its inner area, as the main window's
// is, or by the top-left corner of its frame, as an input box's is.
enum class PlacedBy { InnerArea, Frame };

// Moves a top-level window or box, whose place and size are set but which
// need not be shown yet, onto the available area of the screen it stands on.
void keepOnScreen(QWidget* window, PlacedBy placedBy);

} // namespace totalres
