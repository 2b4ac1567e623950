/*
 * Returns the temporary folder, or for any other kind the downloads folder, as QStandardPaths
 * gives it.
 */
#include "platform/qt/UserFolders.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace lanpo::qt {

QString existingUserFolder(SpecialFolder folder) {
    const QString path = QStandardPaths::writableLocation(folder == SpecialFolder::Temp
                                                              ? QStandardPaths::TempLocation
                                                              : QStandardPaths::DownloadLocation);
    // An empty result means no usable folder: Qt knows none, or the path is not an existing
    // directory.
    return path.isEmpty() || !QFileInfo(path).isDir() ? QString() : path;
}

}  // namespace lanpo::qt
