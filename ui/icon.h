// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QImage>

namespace totalres {

// The yellow lightning bolt, drawn at 16 and 32 pixels and given out at the
// sizes a window's icon is shown at without blurring.
QIcon boltIcon();

// The drawing at `size` pixels, from the 16- or the 32-pixel one, scaled
// pixel by pixel.
QImage boltImage(int size);

} // namespace totalres
