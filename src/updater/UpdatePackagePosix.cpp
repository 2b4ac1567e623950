#include "BuildConfig.h"
#include "updater/UpdatePackage.h"

namespace lanpo::updater {

// Linux and the other free desktops: the Debian package of the architecture the program
// was built for.
UpdatePackage buildsUpdatePackage() {
    return updatePackageFor(UpdateSystem::Debian, build::kDebianArchitecture);
}

}  // namespace lanpo::updater
