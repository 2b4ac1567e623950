/*
 * Picks setup programs as the update format for builds compiled with this file.
 */
#include "platform/download/RunningPackage.h"

namespace lanpo::download {

PackageFormat buildsPackageFormat() { return PackageFormat::WindowsSetup; }

}  // namespace lanpo::download
