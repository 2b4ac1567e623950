#pragma once
// Folders of the user alone, for rendezvous with the user's other processes. One
// implementation per system, chosen by CMake.

#include <QString>

namespace lanpo::qt::os {

// Creates `path` for this user alone unless it exists, and tells whether it is a folder
// this user owns that nobody else may enter. What anyone else could have placed or changed
// is never trusted: the caller then does without the folder.
bool makePrivateFolder(const QString& path);

}  // namespace lanpo::qt::os
