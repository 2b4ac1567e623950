#pragma once
// What a downloaded update says it is, read from inside its verified bytes: a Debian
// package's control file (Package, Version, Architecture). The download component compares
// it with the running program before the file takes the installer's name.

#include <optional>
#include <string>

namespace lanpo::download {

struct PackageIdentity {
    std::string name;
    std::string version;
    std::string architecture;  // Debian's names: "amd64", "arm64", ..., or "all"

    bool operator==(const PackageIdentity&) const = default;
};

// The identity of the package in the open file `fd` (read from its start, the file's offset
// left alone), or nothing when the file is no package whose control file can be read: not
// a Debian archive, a broken or oversized member, or a control file without all three fields.
std::optional<PackageIdentity> readPackageIdentity(int fd);

// The fields of a control file's first paragraph; nothing when one of them is missing.
std::optional<PackageIdentity> parseControlFile(std::string_view text);

}  // namespace lanpo::download
