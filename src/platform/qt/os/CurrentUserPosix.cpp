#include <unistd.h>

#include "platform/qt/os/CurrentUser.h"

namespace lanpo::qt {

bool runsAsRoot() { return geteuid() == 0; }

}  // namespace lanpo::qt
