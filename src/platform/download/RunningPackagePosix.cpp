/*
 * Picks Debian packages as the update format for builds compiled with this file.
 */
#include "platform/download/RunningPackage.h"

namespace lanpo::download {

PackageFormat buildsPackageFormat() { return PackageFormat::Debian; }

}  // namespace lanpo::download
