/*
 * Recolours one 0x00BBGGRR pixel for a button look by splitting it into channels, shifting the
 * channels that the effect names, clamping each one to 0..255 and packing them back together.
 */
#include "chrome/ColorEffects.h"

#include <algorithm>

namespace lanpo::chrome {

namespace {

constexpr int kMinimiseStep = 50;
constexpr int kCloseHoverRed = 75;
constexpr int kClosePressedBlue = 125;

// Clamping keeps a channel from carrying into its neighbour's byte. For example, minimise hover on
// a grey of 230 gives 280, which is stored as 255.
int limited(int channel) { return std::clamp(channel, 0, 255); }

}  // namespace

ColorRef applyColorEffect(ButtonEffect effect, ColorRef color) {
    int red = redOf(color);
    int green = greenOf(color);
    int blue = blueOf(color);
    switch (effect) {
        case ButtonEffect::MinimiseHover:
        case ButtonEffect::MinimisePressed: {
            const int step = effect == ButtonEffect::MinimiseHover ? kMinimiseStep : -kMinimiseStep;
            red = limited(red + step);
            green = limited(green + step);
            blue = limited(blue + step);
            break;
        }
        case ButtonEffect::CloseHover:
            red = limited(red + kCloseHoverRed);
            break;
        case ButtonEffect::ClosePressed:
            blue = limited(blue + kClosePressedBlue);
            break;
    }
    return composeColor(red, green, blue);
}

}  // namespace lanpo::chrome
