#pragma once
// Whether a verified package is the update of the running program: a signature proves who
// made a package, not that it is newer or for this machine. Last year's signed package (a
// replay by anyone on the path, or a stale mirror) and the signed package of another
// architecture verify as well as the right one; neither is opened.

#include <optional>

#include "platform/DownloadParams.h"
#include "platform/download/PackageIdentity.h"

namespace lanpo::download {

// Nothing when `found` may be opened by `running`: the same name, a newer version by Debian's
// order, and `running`'s architecture or "all". Otherwise why not; a package whose identity
// could not be read, or whose version is no Debian version, is Unreadable.
std::optional<DownloadFailure> refusalOf(const std::optional<PackageIdentity>& found,
                                         const PackageIdentity& running);

}  // namespace lanpo::download
