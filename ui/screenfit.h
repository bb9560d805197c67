// SPDX-License-Identifier: MIT
#pragma once

#include "ui/twips.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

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

// Where a window laid out from the table stands: at its place in the table
// as it is made, where it stands as it is laid out again.
enum class Placement { FromTable, WhereItStands };

// Moves a top-level window or box, whose place and size are set but which
// need not be shown yet, onto the available area of the screen it stands on.
void keepOnScreen(QWidget* window, PlacedBy placedBy);

// The room the window manager's frame takes about a top-level window. The
// frame is unknown until a window is shown, and the window manager tells of
// no change to it: the style's title bar above and its window frame on the
// other sides stand in, and what Qt has learnt of the frame of the window,
// or of the window it stands over, counts where it is larger.
QMargins frameMargins(const QWidget* window);

// Calls `again` whenever a window's layout may have to change: each time it
// is shown, once it is exposed (by then a window manager has put its frame
// about it, which Qt knows from then on), once it has moved to another
// screen, and once the application's font has changed (QApplication::setFont,
// which a platform theme calls as the desktop's font changes). Queued, so
// that Qt has done placing the window, and every control has its new font.
// The one place that lays every window out again.
void whenLayoutMayChange(QWidget* window, std::function<void()> again);

// Below half its drawn size the layout's texts would be unreadable: on a
// screen smaller still, the window runs off it instead.
inline constexpr double LeastScale = 0.5;

// The largest scale, up to `scale` and no less than LeastScale, at which an
// area of `twips` (width and height at scale 1), with `fixed` logical
// pixels beside it that do not grow with it, fits in `room`.
double fittingScale(double scale, QSize twips, QSize fixed, QSize room);

// The scale of a window laid out from the table: the font's (layoutScale),
// capped so that its inner area of `area`, `fixed` pixels beside it (a menu
// bar) and its frame fit on the available area of its screen.
double windowScale(const QWidget* window, Twips area, QSize fixed);

// The least width of a box's content: layout::BoxContentWidth at the font's
// scale, as far as the screen holds it with the box's frame and margins.
int boxContentWidth(const QWidget* box);

// Gives a box that its layout sizes the application's font, or, where the
// box cannot fit on the screen with its frame at that font, the largest
// smaller one at which it can.
void fitBoxFont(QWidget* box);

} // namespace totalres
