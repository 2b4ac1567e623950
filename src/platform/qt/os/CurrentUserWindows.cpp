#include "platform/qt/os/CurrentUser.h"

#include <QtGlobal>

namespace lanpo::qt::os {

// Windows has no superuser in this sense: the engine keeps its sandbox for an elevated
// administrator too, so nothing on Windows is a reason to run it without one.
bool runsAsRoot() { return false; }

QString currentUserId() { return qEnvironmentVariable("USERNAME"); }

}  // namespace lanpo::qt::os
