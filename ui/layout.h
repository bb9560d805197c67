// SPDX-License-Identifier: MIT
#pragma once

#include "ui/twips.h"

// Where every window and control stands. A window's place is that of its
// inner area on the screen; a control's is measured from its window's inner
// area, an option button's from its frame. The tests of the real program read
// this table too, to find what they click.
namespace totalres::layout {

inline constexpr Twips Circuit{1620, 1755, 6690, 4140};
inline constexpr Twips CircuitLabel1{480, 120, 5655, 495};
inline constexpr Twips CircuitFrame1{1920, 720, 2775, 975};
inline constexpr Twips CircuitOption1{600, 240, 1575, 255};
inline constexpr Twips CircuitOption2{600, 480, 1575, 375};
inline constexpr Twips CircuitCommand1{720, 1800, 1575, 495};
inline constexpr Twips CircuitCommand3{2640, 1800, 1455, 495};
inline constexpr Twips CircuitCommand2{4440, 1800, 1575, 495};
inline constexpr Twips CircuitText1{600, 2400, 5535, 1215};
inline constexpr Twips CircuitText2{600, 3720, 5535, 375};

inline constexpr Twips Thanks{1140, 1515, 6690, 4140};
inline constexpr Twips ThanksLabel1{0, 1320, 6615, 615};
inline constexpr Twips ThanksCommand1{2760, 2760, 1215, 495};

// The least width of a box's content: room enough for its caption beside the
// buttons a window manager puts in a title bar.
inline constexpr int BoxContentWidth = 4200;

} // namespace totalres::layout
