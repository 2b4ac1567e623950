#pragma once
// What the window system under the program can do where Qt leaves the answer to its platform
// plugin, which may refuse a request with a warning on every call, and where X11, XWayland
// and Wayland differ.

#include <QString>
#include <QStringList>

namespace lanpo::qt::windowsystem {

// What the client can tell of the window system it runs on.
struct WindowSystemFacts {
    QString platformName;         // Qt's platform plugin: "xcb", "wayland", "offscreen" ...
    bool waylandDisplay = false;  // WAYLAND_DISPLAY is set
    QStringList screenNames;      // the screens' output names
};

// The facts of the running program.
WindowSystemFacts currentWindowSystem();

// Whether a top-level window can be made translucent as a whole (QWindow::setOpacity). X11
// (through the compositing manager), Windows and macOS can; Wayland has no such request.
bool hasWindowOpacity();

// Whether a screen's output name is one XWayland gives its outputs (XWAYLAND0, XWAYLAND1 …).
bool isXWaylandOutput(const QString& screenName);

// Whether the X11 display is a Wayland compositor's XWayland, whose outputs it names.
// Its window manager is the compositor, which answers some X11 requests differently from an
// X11 window manager.
bool isXWayland(const WindowSystemFacts& facts);
// The rule above for the running program.
bool isXWayland();

// Whether the windows are a Wayland compositor's, natively or through XWayland.
bool isWaylandSession();

// Whether the pointer's position as Qt reports it is global and true, so a menu opened
// there opens where the user is. Native Wayland gives a client no global position at all.
// XWayland (an X11 client inside a Wayland session: WAYLAND_DISPLAY set, or outputs named
// XWAYLAND<n>) reports the position it last saw over an X window, stale while the pointer
// is over a Wayland surface such as the panel. Plain X11 and the other platforms do.
bool pointerPositionIsTrue(const WindowSystemFacts& facts);
// The rule above for the running program.
bool canPlacePopupAtPointer();

}  // namespace lanpo::qt::windowsystem
