#pragma once
// The state an X11 window manager gives a window (WM_STATE): its answer to a request to
// iconify the window, which it may refuse.

#include <optional>

class QWindow;

namespace lanpo::qt::windowsystem {

// Whether `event`, an event of the X11 connection, tells that a window's WM_STATE changed.
bool isWindowManagerStateChange(const void* event);
// Whether the window manager holds `window` iconified; nullopt without X11 or a WM_STATE.
std::optional<bool> isIconified(const QWindow& window);

}  // namespace lanpo::qt::windowsystem
