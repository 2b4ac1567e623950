#pragma once
// The pages of program code this process keeps mapped. One implementation per system, chosen
// by CMake.

#include <cstddef>

namespace lanpo::qt::os {

// Unmaps from this process the pages of its executable's and shared libraries' code and
// read-only data that it has never written. The browser engine's start-up (its set-up and the
// first page's load) runs through tens of megabytes of its library that the process then
// never runs again, yet keeps mapped, and counted as its memory, for the rest of the session.
// Those pages are the files' own bytes: the system keeps them in its page cache, and what the
// process runs again is mapped again from there at its next use, without reading the disk.
// A mapping holding a page the process has written (relocated data, a debugger's breakpoint)
// is left alone. Returns the KiB unmapped.
std::size_t releaseIdleCodePages();

}  // namespace lanpo::qt::os
