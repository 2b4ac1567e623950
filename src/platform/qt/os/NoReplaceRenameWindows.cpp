#include "platform/qt/os/NoReplaceRename.h"

#include <windows.h>

#include <QDir>

namespace lanpo::qt::os {

// MoveFileEx without MOVEFILE_REPLACE_EXISTING refuses a name that is taken.
RenameOutcome renameWithoutReplacing(const QString& from, const QString& to) {
    const QString source = QDir::toNativeSeparators(from);
    const QString target = QDir::toNativeSeparators(to);
    if (MoveFileExW(reinterpret_cast<const wchar_t*>(source.utf16()),
                    reinterpret_cast<const wchar_t*>(target.utf16()), 0)) {
        return RenameOutcome::Renamed;
    }
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? RenameOutcome::NameTaken
                                                                       : RenameOutcome::Failed;
}

}  // namespace lanpo::qt::os
