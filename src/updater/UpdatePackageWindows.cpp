#include "updater/UpdatePackage.h"

namespace lanpo::updater {

// Windows: the setup program, started by the shell.
UpdatePackage buildsUpdatePackage() { return updatePackageFor(UpdateSystem::Windows, {}); }

}  // namespace lanpo::updater
