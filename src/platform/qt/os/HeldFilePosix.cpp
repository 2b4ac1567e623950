#include <fcntl.h>

#include <QFile>

#include "platform/qt/os/HeldFile.h"

namespace lanpo::qt::os {

// The descriptor stays open until the process ends, and no program the client starts
// inherits it.
QString holdFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    return QStringLiteral("/proc/self/fd/%1").arg(fd);
}

}  // namespace lanpo::qt::os
