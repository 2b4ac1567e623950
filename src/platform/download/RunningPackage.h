#pragma once
// What this build's own update is checked against: the name its packages carry, its version
// and the machine it runs on, in the naming of its package format.

#include "platform/download/PackageIdentity.h"

namespace lanpo::download {

// The format of this build's updates: Debian packages on Linux and the other free desktops,
// setup programs on Windows (RunningPackagePosix.cpp, RunningPackageWindows.cpp).
PackageFormat buildsPackageFormat();

// The running program as a package of `format`: the package name, version and Debian
// architecture of this build, or its product name, version and Windows machine.
PackageIdentity packageOfThisBuild(PackageFormat format);

}  // namespace lanpo::download
