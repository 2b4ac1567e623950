#include "platform/qt/os/DesktopApplications.h"

namespace lanpo::qt::os {

// Windows' opener reports itself whether an application took the file.
std::optional<bool> desktopHasApplicationFor(const QString& /*path*/) { return std::nullopt; }

}  // namespace lanpo::qt::os
