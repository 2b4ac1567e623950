/*
 * Turns a PE file's version resource and COFF machine into a PackageIdentity.
 * readPeVersionResource finds the resource and machine, and parseVersionInfoBlock reads the
 * product name and fixed version from it. Any step that fails yields nothing.
 * readSetupProgramIdentity does the same over the mapped bytes of an open file.
 */
#include "platform/download/SetupProgramIdentity.h"

#include <cstdio>

#include "platform/download/MappedFile.h"
#include "platform/download/PeVersionResource.h"
#include "platform/download/VersionInfoBlock.h"

namespace lanpo::download {

std::string windowsMachineName(std::uint16_t machine) {
    switch (machine) {
        case kMachineX86:
            return "x86";
        case kMachineX64:
            return "x64";
        case kMachineArm64:
            return "arm64";
        default: {
            char name[16];
            // The buffer fits the longest result: "machine 0x" plus four hex digits of a 16-bit
            // value is 14 characters, and 15 with the terminating zero.
            std::snprintf(name, sizeof name, "machine 0x%04x", machine);
            return name;
        }
    }
}

std::optional<PackageIdentity> setupProgramIdentityOf(Bytes file) {
    const auto resource = readPeVersionResource(file);
    // A file without a version resource, such as one that is not PE at all, stops here before any
    // text is parsed.
    if (!resource) return std::nullopt;
    const auto info = parseVersionInfoBlock(resource->versionInfo);
    if (!info) return std::nullopt;
    return PackageIdentity{info->productName, windowsVersionText(info->productVersion),
                           windowsMachineName(resource->machine), PackageFormat::WindowsSetup};
}

std::optional<PackageIdentity> readSetupProgramIdentity(int fd) {
    const MappedFile file(fd);
    return setupProgramIdentityOf(file.bytes());
}

}  // namespace lanpo::download
