#pragma once
// A file held open from now on, so that what is read from it later is what was there now,
// even when a newer file has been renamed over its name meanwhile (as dpkg installs an
// update while the program runs).

#include <QString>

namespace lanpo::qt::os {

// A name that reaches the file at `path` as it is now for the rest of the run (Linux:
// /proc/self/fd/<n> of a descriptor kept open), or an empty text when it cannot be opened.
QString holdFile(const QString& path);

}  // namespace lanpo::qt::os
