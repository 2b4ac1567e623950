/*
 * Holds the fixed canvas rectangles of the minimise and close buttons and the lookups around them.
 * The title bar goes from a pointer position to a button through hotButton, then to that button's
 * look through hoverEffect or pressedEffect. buttonOf turns an effect back into its button, so the
 * recolouring and the restoring of the other picture find their rectangles.
 */
#include "chrome/TitleBarGeometry.h"

namespace lanpo::chrome {

namespace {

// The picture rectangles; the effect areas are their interiors without the silver frame.
constexpr PixelRect kMinimisePicture{465, 0, 27, 20};
// The close picture starts at column 490, inside the minimise picture's columns 465 to 491, so
// columns 490 and 491 lie in both pictures.
constexpr PixelRect kClosePicture{490, 0, 40, 20};
constexpr PixelRect kMinimiseEffect{466, 1, 25, 18};
constexpr PixelRect kCloseEffect{491, 1, 38, 18};

// Strictly inside the picture's columns and above its bottom row.
bool inHotArea(const PixelRect& picture, int x, int y) {
    // The edge columns are excluded, so minimise answers for x from 466 to 491 and close for x
    // from 491 to 529. Only y is compared, with height, and top is never read.
    return x > picture.left && x < picture.left + picture.width && y < picture.height;
}

}  // namespace

std::optional<TitleBarButton> hotButton(int x, int y) {
    if (inHotArea(kMinimisePicture, x, y)) return TitleBarButton::Minimise;
    if (inHotArea(kClosePicture, x, y)) return TitleBarButton::Close;
    return std::nullopt;
}

PixelRect pictureRect(TitleBarButton button) {
    return button == TitleBarButton::Minimise ? kMinimisePicture : kClosePicture;
}

PixelRect effectArea(TitleBarButton button) {
    return button == TitleBarButton::Minimise ? kMinimiseEffect : kCloseEffect;
}

TitleBarButton otherButton(TitleBarButton button) {
    return button == TitleBarButton::Minimise ? TitleBarButton::Close : TitleBarButton::Minimise;
}

ButtonEffect hoverEffect(TitleBarButton button) {
    return button == TitleBarButton::Minimise ? ButtonEffect::MinimiseHover
                                              : ButtonEffect::CloseHover;
}

ButtonEffect pressedEffect(TitleBarButton button) {
    return button == TitleBarButton::Minimise ? ButtonEffect::MinimisePressed
                                              : ButtonEffect::ClosePressed;
}

TitleBarButton buttonOf(ButtonEffect effect) {
    return effect == ButtonEffect::MinimiseHover || effect == ButtonEffect::MinimisePressed
               ? TitleBarButton::Minimise
               : TitleBarButton::Close;
}

}  // namespace lanpo::chrome
