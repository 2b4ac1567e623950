#pragma once
// What a downloaded update says it is, read from inside its verified bytes: a Debian
// package's control file (Package, Version, Architecture), read here, or a Windows setup
// program's version resource (SetupProgramIdentity.h). The download component compares it
// with the running program before the file takes the installer's name.

#include <optional>
#include <string>

#include "platform/download/CancelCheck.h"

namespace lanpo::download {

// How the updates of a build are packaged: the versions and machines of each are named and
// ordered in their own way.
enum class PackageFormat {
    Debian,        // a .deb; Debian's versions and architecture names
    WindowsSetup,  // a setup program; Windows' four-number versions and machine names
};

struct PackageIdentity {
    std::string name;
    std::string version;
    // Debian's names: "amd64", "arm64", ..., or "all"; Windows': "x86", "x64", "arm64"
    std::string architecture;
    PackageFormat format = PackageFormat::Debian;

    bool operator==(const PackageIdentity&) const = default;
};

// The identity of the package in the open file `fd` (read from its start, the file's offset
// left alone), or nothing when the file is no package whose control file can be read: not
// a Debian archive, a broken or oversized member, or a control file without all three fields;
// nothing too once `cancelled` says so, which is asked between the pieces of the archive.
std::optional<PackageIdentity> readPackageIdentity(int fd, const CancelCheck& cancelled);

// The fields of a control file's first paragraph; nothing when one of them is missing.
std::optional<PackageIdentity> parseControlFile(std::string_view text);

}  // namespace lanpo::download
