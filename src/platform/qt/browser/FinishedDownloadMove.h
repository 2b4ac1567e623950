#pragma once
// Where a finished download of the pages goes: from its part file to its name, or to the
// next free one ("stem (1).ext", ...) when another file has that name, even one that took it
// after the name was chosen. A finished download is never thrown away for its name.

#include <QDir>
#include <QString>
#include <functional>

#include "platform/qt/os/NoReplaceRename.h"

namespace lanpo::qt::browser {

using RenameWithoutReplacing =
    std::function<os::RenameOutcome(const QString& from, const QString& to)>;

// Moves `part` to `name` in `folder`, or to the first free name after it; the name it was
// saved under, or an empty text when the rename failed for another reason than the name
// (`part` then stays where it was).
QString moveToFreeName(const QString& part, const QDir& folder, const QString& name,
                       const RenameWithoutReplacing& rename = os::renameWithoutReplacing);

}  // namespace lanpo::qt::browser
