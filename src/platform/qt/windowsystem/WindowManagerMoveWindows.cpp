#include "platform/qt/windowsystem/WindowManagerMove.h"

namespace lanpo::qt::windowsystem {

// No X11 here: the window system's own move ends with the button.
bool cancelWindowManagerMove(const QWindow& /*window*/) { return false; }

}  // namespace lanpo::qt::windowsystem
