#pragma once
// What a downloaded Windows setup program says it is, read from its version resource and its
// COFF header: the product it installs, that product's version and the machine it runs on.
//
// What the release's setup program is expected to carry, as setup builders write it from the
// release's own settings (the product's name and version): a ProductName equal to this
// program's own, the one of its executable's version resource, and the release's four numbers
// as the fixed product version. The binary numbers are read rather than the ProductVersion
// text, which is free text ("2.0 迷你版") and no order. InternalName and the file version are
// not read: builders set them to the setup program's own name and version, which say nothing
// of the product it installs.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/download/LittleEndian.h"
#include "platform/download/PackageIdentity.h"

namespace lanpo::download {

// The identity of the setup program in the open file `fd` (its offset left alone), or
// nothing when it is no PE file with a version resource naming a product. Only the headers
// and the resource tree are read, however large the file.
std::optional<PackageIdentity> readSetupProgramIdentity(int fd);

// The same of a file's bytes.
std::optional<PackageIdentity> setupProgramIdentityOf(Bytes file);

// Windows' name of a COFF Machine value: "x86", "x64", "arm64"; any other as "machine 0x01c4".
std::string windowsMachineName(std::uint16_t machine);

}  // namespace lanpo::download
