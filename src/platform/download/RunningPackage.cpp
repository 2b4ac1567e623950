#include "platform/download/RunningPackage.h"

#include "BuildConfig.h"
#include "ProgramIdentity.h"
#include "platform/download/PeVersionResource.h"
#include "platform/download/SetupProgramIdentity.h"

namespace lanpo::download {

namespace {

// The machine the compiler built this program's code for, by the compilers' own names.
constexpr std::uint16_t kBuildsMachine =
#if defined(__aarch64__) || defined(_M_ARM64)
    kMachineArm64;
#elif defined(__x86_64__) || defined(_M_X64)
    kMachineX64;
#elif defined(__i386__) || defined(_M_IX86)
    kMachineX86;
#else
    0;  // no Windows machine: no setup program is for it
#endif

}  // namespace

PackageIdentity packageOfThisBuild(PackageFormat format) {
    if (format == PackageFormat::WindowsSetup) {
        // A build for no Windows machine names none, which no setup program matches.
        return {build::kProductName, build::kVersion,
                kBuildsMachine == 0 ? std::string() : windowsMachineName(kBuildsMachine),
                PackageFormat::WindowsSetup};
    }
    return {build::kPackageName, build::kVersion, build::kDebianArchitecture,
            PackageFormat::Debian};
}

}  // namespace lanpo::download
