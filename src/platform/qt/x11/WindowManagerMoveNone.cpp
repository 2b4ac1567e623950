#include "platform/qt/x11/WindowManagerMove.h"

namespace lanpo::qt::x11 {

// No X11 here: the window system's own move ends with the button.
bool cancelWindowManagerMove(const QWindow& /*window*/) { return false; }

}  // namespace lanpo::qt::x11
