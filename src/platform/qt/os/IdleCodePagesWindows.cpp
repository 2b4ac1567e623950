#include "platform/qt/os/IdleCodePages.h"

namespace lanpo::qt::os {

// Windows trims a process's working set by itself when memory runs short; the program has
// nothing to add.
std::size_t releaseIdleCodePages() { return 0; }

}  // namespace lanpo::qt::os
