#include "platform/qt/windowsystem/NativeShape.h"

namespace lanpo::qt::windowsystem {

// No X11 here: Qt's mask is the shape.
bool setNativeShape(const QWindow& /*window*/, const QRegion& /*devicePixels*/) { return false; }

}  // namespace lanpo::qt::windowsystem
