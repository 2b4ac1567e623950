#pragma once
// A window's shape in the screen's own pixels. Qt takes a window's mask in logical pixels
// and scales it, so on a screen of ratio 2 every step of a rounded corner is two pixels; the
// X11 shape extension takes the pixels themselves.

#include <QRegion>

class QWindow;

namespace lanpo::qt::windowsystem {

// Cuts `window` to `devicePixels` (the window's own pixels from its origin). False where the
// window system takes no such shape (Wayland takes only an input region, from Qt's mask);
// the caller then relies on Qt's mask and on clearing what lies outside.
bool setNativeShape(const QWindow& window, const QRegion& devicePixels);

}  // namespace lanpo::qt::windowsystem
