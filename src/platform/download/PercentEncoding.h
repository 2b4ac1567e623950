#pragma once
// Addresses are kept as readable UTF-8 text (the installer's file name is Chinese), but a
// request line may only carry printable ASCII.

#include <string>
#include <string_view>

namespace lanpo::download {

// Percent-encodes every byte outside printable ASCII (UTF-8 sequences, blanks, control
// characters) as %XX in upper-case hex. Everything else, "%" included, stays as it is, so an
// address that is already encoded comes back unchanged.
std::string percentEncodeUrl(std::string_view url);

}  // namespace lanpo::download
