#pragma once
// What the window system under the program can do where Qt leaves the answer to its platform
// plugin, which may refuse a request with a warning on every call.

class QString;

namespace lanpo::qt {

// Whether a top-level window can be made translucent as a whole (QWindow::setOpacity). X11
// (through the compositing manager), Windows and macOS can; Wayland has no such request.
bool hasWindowOpacity();

// Whether a screen's output name is one XWayland gives its outputs (XWAYLAND0, XWAYLAND1 …).
bool isXWaylandOutput(const QString& screenName);

// Whether the program's X11 display is a Wayland compositor's XWayland. Its window manager
// is the compositor, which answers some X11 requests differently from an X11 window manager.
bool isXWayland();

// Whether the windows are a Wayland compositor's, natively or through XWayland.
bool isWaylandSession();

}  // namespace lanpo::qt
