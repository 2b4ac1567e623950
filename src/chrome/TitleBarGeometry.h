#pragma once
// Where the two painted buttons of the title bar lie on the canvas 画板: the rectangles
// their pictures were drawn in, the areas that react to the pointer and the areas that
// the colour effects recolour.

#include <optional>

#include "chrome/ColorEffects.h"

namespace lanpo::chrome {

enum class TitleBarButton { Minimise, Close };

struct PixelRect {
    int left;
    int top;
    int width;
    int height;
    bool operator==(const PixelRect&) const = default;
};

// The button under the pointer, if any. The hot areas overlap in column 491, which counts
// as the minimise button, and they have no lower bound on y.
std::optional<TitleBarButton> hotButton(int x, int y);

PixelRect pictureRect(TitleBarButton button);
PixelRect effectArea(TitleBarButton button);
TitleBarButton otherButton(TitleBarButton button);
ButtonEffect hoverEffect(TitleBarButton button);
ButtonEffect pressedEffect(TitleBarButton button);
TitleBarButton buttonOf(ButtonEffect effect);

}  // namespace lanpo::chrome
