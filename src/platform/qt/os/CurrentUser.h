#pragma once
// The user the program runs as. One implementation per system, chosen by CMake.

namespace lanpo::qt {

// Whether the program runs as the superuser (effective user root), the one user the browser
// engine refuses to run its sandbox for.
bool runsAsRoot();

}  // namespace lanpo::qt
