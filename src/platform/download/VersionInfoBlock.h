#pragma once
// What a Windows version resource (VS_VERSIONINFO) says of the product a file belongs to:
// the product version of its fixed part (VS_FIXEDFILEINFO), four numbers a build tool writes
// from the release's version, and the "ProductName" of its string table.

#include <optional>
#include <string>

#include "platform/download/LittleEndian.h"
#include "platform/download/WindowsVersion.h"

namespace lanpo::download {

struct ProductVersionInfo {
    WindowsVersion productVersion{};
    std::string productName;  // UTF-8
};

// Nothing when `block` is no version block (another key, no fixed part or a wrong signature
// there, a node running past its parent), or names no product. Every node's length is
// checked against its parent's, and each node takes at least its header's bytes, so that a
// crafted block is walked once and never beyond its end.
std::optional<ProductVersionInfo> parseVersionInfoBlock(Bytes block);

}  // namespace lanpo::download
