#pragma once

#include "platform/Types.h"

namespace lanpo::chrome {

// Gives the window its rounded outline, computed from its current outer size: a rectangle
// from (0, 0) to (width, height) with an 11 x 11 corner ellipse. The shape also limits
// where the window takes mouse input.
void applyRoundedShape(WindowId window);

inline constexpr int kCornerEllipse = 11;

}  // namespace lanpo::chrome
