#pragma once
// Debian's version numbers and their order, as dpkg compares them: the epoch, then the
// upstream version, then the Debian revision, each part compared piece by piece (runs of
// non-digits by dpkg's character order, where "~" sorts before everything, even the end;
// runs of digits as numbers). An update's version is only taken as newer by this order.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lanpo::download {

struct DebianVersion {
    std::uint64_t epoch = 0;
    std::string upstream;
    std::string revision;  // empty when the version has no "-"
};

// "[epoch:]upstream[-revision]"; nothing when the text is no version dpkg would accept
// (empty, an epoch that is not a number, an upstream version not starting with a digit,
// characters outside the allowed set).
std::optional<DebianVersion> parseDebianVersion(std::string_view text);

// Less, equal or greater as `dpkg --compare-versions a lt|eq|gt b` says.
std::strong_ordering compareDebianVersions(const DebianVersion& a, const DebianVersion& b);

}  // namespace lanpo::download
