#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "platform/qt/os/PrivateFolder.h"

namespace lanpo::qt::os {

bool makePrivateFolder(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    if (mkdir(encoded.constData(), S_IRWXU) != 0 && errno != EEXIST) return false;
    // Opened without following a symbolic link, and checked through the descriptor: what is
    // checked is what the name leads to, even if someone swaps the name meanwhile.
    const int fd = open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat status {};
    const bool statted = fstat(fd, &status) == 0;
    close(fd);
    return statted && S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
           (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

}  // namespace lanpo::qt::os
