#include "platform/qt/os/HeldFile.h"

namespace lanpo::qt::os {

// Windows refuses to replace a library that is loaded, but not one that is still to be: an
// update can still put a newer module in place before its first use. Holding it would take a
// handle opened without FILE_SHARE_DELETE, loaded with LoadLibraryEx from that same file.
QString holdFile(const QString& path) { return path; }

}  // namespace lanpo::qt::os
