#pragma once
// The two things a Windows program file (PE/COFF) tells about itself that an update is judged
// by: the machine its code is for, from the COFF header, and its version resource (RT_VERSION),
// found through the resource tree. Everything else in the file is never looked at.

#include <cstdint>
#include <optional>

#include "platform/download/LittleEndian.h"

namespace lanpo::download {

// The COFF header's Machine values of the Windows machines this program is built for.
inline constexpr std::uint16_t kMachineX86 = 0x014c;
inline constexpr std::uint16_t kMachineX64 = 0x8664;
inline constexpr std::uint16_t kMachineArm64 = 0xaa64;

struct PeVersionResource {
    std::uint16_t machine = 0;
    Bytes versionInfo;  // the VS_VERSIONINFO block, a part of the file's bytes
};

// Nothing when `file` is no PE file, or one whose headers or resource tree point outside it
// or outside their sections, or one without a version resource. Follows exactly the three
// levels of the tree (type, name, language), so that no tree, however crafted, is walked
// longer than its directories' entries.
std::optional<PeVersionResource> readPeVersionResource(Bytes file);

}  // namespace lanpo::download
