#pragma once
// Renaming a file without ever replacing another. One implementation per system, chosen by
// CMake.

#include <QString>

namespace lanpo::qt::os {

enum class RenameOutcome {
    Renamed,
    NameTaken,  // a file (or a link, even a broken one) has the name: nothing changed
    Failed,     // for another reason (no right to the folder, another file system)
};

// Renames `from` to `to` in one step that fails when `to` exists, so that a file that takes
// the name between a check and the rename is never replaced.
RenameOutcome renameWithoutReplacing(const QString& from, const QString& to);

}  // namespace lanpo::qt::os
