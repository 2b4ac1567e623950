#pragma once
// Windows' version numbers: four 16-bit numbers (major, minor, build, revision), as a version
// resource holds them, ordered number by number. An update for Windows is only taken as newer
// by this order.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lanpo::download {

// std::array orders lexicographically, which is the order of Windows' versions.
using WindowsVersion = std::array<std::uint16_t, 4>;

// "2.0.0.1"; one to four numbers of 0 to 65535, the missing ones 0 ("2.1" is 2.1.0.0).
// Nothing for anything else: an empty part, a sign, a letter, a fifth number.
std::optional<WindowsVersion> parseWindowsVersion(std::string_view text);

// The four numbers with dots between them.
std::string windowsVersionText(const WindowsVersion& version);

}  // namespace lanpo::download
