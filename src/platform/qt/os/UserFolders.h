#pragma once
// The current user's folders of each kind, as the updater and the page's downloads find them.

#include <QString>

#include "platform/Types.h"

namespace lanpo::qt::os {

// The folder, or "" when the system names none or names one that does not exist (no
// Downloads folder was ever made): callers then fall back to another one rather than write
// where nothing can be written.
QString existingUserFolder(SpecialFolder folder);

}  // namespace lanpo::qt::os
