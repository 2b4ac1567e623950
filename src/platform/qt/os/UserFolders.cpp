#include "platform/qt/os/UserFolders.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace lanpo::qt::os {

QString existingUserFolder(SpecialFolder folder) {
    const QString path = QStandardPaths::writableLocation(folder == SpecialFolder::Temp
                                                              ? QStandardPaths::TempLocation
                                                              : QStandardPaths::DownloadLocation);
    return path.isEmpty() || !QFileInfo(path).isDir() ? QString() : path;
}

}  // namespace lanpo::qt::os
