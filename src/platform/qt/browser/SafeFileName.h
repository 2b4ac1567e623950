#pragma once

#include <QString>
#include <functional>

namespace lanpo::qt::browser {

// The name a file from the page is saved under, from the name the server suggests, which
// nobody checked: its last path component without leading dots, control characters or
// characters some file systems refuse; `fallback` when nothing is left.
QString safeFileName(const QString& suggested, const QString& fallback);

// `name`, or "stem (1).ext", "stem (2).ext" ... : the first that `taken` does not claim, so
// that a download never replaces a file.
QString unclaimedFileName(const QString& name, const std::function<bool(const QString&)>& taken);

}  // namespace lanpo::qt::browser
