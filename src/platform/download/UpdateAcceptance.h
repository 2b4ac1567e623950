#pragma once
// Whether a verified package is the update of the running program: a signature proves who
// made a package, not that it is newer or for this machine. Last year's signed package (a
// replay by anyone on the path, or a stale mirror) and the signed package of another
// architecture verify as well as the right one; neither is opened.

#include <optional>

#include "platform/DownloadParams.h"
#include "platform/download/CancelCheck.h"
#include "platform/download/PackageIdentity.h"

namespace lanpo::download {

// The identity of the package of `format` in the open file `fd`: its Debian control file or
// its setup program's version resource; nothing when it cannot be read or `cancelled` said
// so first. A setup program's few headers are read at once; a Debian package's archive is
// unpacked piece by piece.
std::optional<PackageIdentity> readIdentity(PackageFormat format, int fd,
                                            const CancelCheck& cancelled);

// Nothing when `found` may be opened by `running`: the same format and name, a newer version
// by the order of the format (Debian's, or Windows' four numbers), and a package that runs on
// `running`'s machine. Otherwise why not; a package whose identity could not be read, or
// whose version is none of its format, is Unreadable.
std::optional<DownloadFailure> refusalOf(const std::optional<PackageIdentity>& found,
                                         const PackageIdentity& running);

}  // namespace lanpo::download
