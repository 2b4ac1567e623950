#pragma once
// The four recolourings that give the title-bar buttons their hover and pressed looks.
// Each works on one pixel and starts from whatever the canvas shows, so a pressed look
// painted over a hover look changes the already recoloured pixel.

#include "platform/Types.h"

namespace lanpo::chrome {

enum class ButtonEffect {
    MinimiseHover,    // every channel + 50, at most 255
    MinimisePressed,  // every channel - 50, at least 0
    CloseHover,       // red + 75, at most 255
    ClosePressed,     // blue + 125, at most 255
};

ColorRef applyColorEffect(ButtonEffect effect, ColorRef color);

// Colour values are 0x00BBGGRR.
inline constexpr int redOf(ColorRef color) { return static_cast<int>(color & 0xFF); }
inline constexpr int greenOf(ColorRef color) { return static_cast<int>((color >> 8) & 0xFF); }
inline constexpr int blueOf(ColorRef color) { return static_cast<int>((color >> 16) & 0xFF); }
inline constexpr ColorRef composeColor(int red, int green, int blue) {
    return static_cast<ColorRef>(red) | (static_cast<ColorRef>(green) << 8) |
           (static_cast<ColorRef>(blue) << 16);
}

}  // namespace lanpo::chrome
