#pragma once
// Whether the desktop can open a file at all. One implementation per system, chosen by CMake.

#include <QString>
#include <optional>

namespace lanpo::qt::os {

// Whether the desktop names a default application for the file's type (or one of its
// aliases); none where the system has no such question to ask, and its opener says itself
// whether it opened the file.
std::optional<bool> desktopHasApplicationFor(const QString& path);

}  // namespace lanpo::qt::os
