#pragma once
// X11 window managers move a window for its client on request (_NET_WM_MOVERESIZE, which
// QWindow::startSystemMove sends). Such a request can also be called off.

class QWindow;

namespace lanpo::qt::windowsystem {

// Asks the window manager to stop the move it runs or is about to run for `window`. False
// when the window does not live on an X11 display.
bool cancelWindowManagerMove(const QWindow& window);

}  // namespace lanpo::qt::windowsystem
