#include "platform/qt/x11/WindowManagerState.h"

namespace lanpo::qt::x11 {

// No X11 here: no window manager state to read.
bool isWindowManagerStateChange(const void* /*event*/) { return false; }

std::optional<bool> isIconified(const QWindow& /*window*/) { return std::nullopt; }

}  // namespace lanpo::qt::x11
