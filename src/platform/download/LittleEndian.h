#pragma once
// Numbers of a Windows file format read from a byte range that may be short: every read says
// whether the bytes were there, so that a file cut off or pointing past its end is refused
// instead of read beyond.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace lanpo::download {

using Bytes = std::span<const std::uint8_t>;

// The `count` bytes at `offset`, or nothing when they are not all inside `bytes`.
inline std::optional<Bytes> bytesAt(Bytes bytes, std::uint64_t offset, std::uint64_t count) {
    if (offset > bytes.size() || count > bytes.size() - offset) return std::nullopt;
    return bytes.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
}

inline std::optional<std::uint16_t> u16At(Bytes bytes, std::uint64_t offset) {
    const auto at = bytesAt(bytes, offset, 2);
    if (!at) return std::nullopt;
    return static_cast<std::uint16_t>((*at)[0] | (*at)[1] << 8);
}

inline std::optional<std::uint32_t> u32At(Bytes bytes, std::uint64_t offset) {
    const auto low = u16At(bytes, offset);
    const auto high = u16At(bytes, offset + 2);
    if (!low || !high) return std::nullopt;
    return static_cast<std::uint32_t>(*low) | static_cast<std::uint32_t>(*high) << 16;
}

}  // namespace lanpo::download
