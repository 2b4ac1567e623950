#pragma once
// A whole open file read in pieces, with a cancel asked before each: reading and hashing one
// piece takes a few milliseconds, whatever the file's size.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "platform/download/CancelCheck.h"

namespace lanpo::download {

inline constexpr std::size_t kFilePieceBytes = std::size_t{1} << 20;

enum class PiecesRead { Whole, Failed, Cancelled };

// Hands `take` the content of `fd` from its start (its offset left alone), piece by piece.
PiecesRead readInPieces(int fd, const CancelCheck& cancelled,
                        const std::function<void(std::span<const std::uint8_t>)>& take);

}  // namespace lanpo::download
