#pragma once
// The user the program runs as. One implementation per system, chosen by CMake.

#include <QString>

namespace lanpo::qt::os {

// The user's id as text, to tell users' folders apart in a place they all share.
QString currentUserId();

// Whether the program runs as the superuser (effective user root), the one user the browser
// engine refuses to run its sandbox for.
bool runsAsRoot();

}  // namespace lanpo::qt::os
