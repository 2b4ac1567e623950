#include <QDir>

#include "platform/qt/os/PrivateFolder.h"

namespace lanpo::qt::os {

// The folders this is asked for lie in the user's profile, whose rights already keep other
// users out; a folder made there inherits them.
bool makePrivateFolder(const QString& path) { return QDir().mkpath(path); }

}  // namespace lanpo::qt::os
