#include "platform/qt/windowsystem/WindowManagerState.h"

namespace lanpo::qt::windowsystem {

// No X11 here: no window manager state to read.
bool isWindowManagerStateChange(const void* /*event*/) { return false; }

std::optional<bool> isIconified(const QWindow& /*window*/) { return std::nullopt; }

}  // namespace lanpo::qt::windowsystem
