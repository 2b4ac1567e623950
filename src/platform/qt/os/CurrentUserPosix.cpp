#include <unistd.h>

#include "platform/qt/os/CurrentUser.h"

namespace lanpo::qt::os {

bool runsAsRoot() { return geteuid() == 0; }

QString currentUserId() { return QString::number(geteuid()); }

}  // namespace lanpo::qt::os
