#pragma once
// Checks of Ed25519 detached signatures (libsodium), with keys and signatures written as
// standard base64. An upgrade installer is only handed on when its signature verifies.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/download/CancelCheck.h"

namespace lanpo::download::signature {

// Standard base64 with padding; blanks and line ends around the text are ignored.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text);
std::string encodeBase64(std::span<const std::uint8_t> bytes);

// True when `signatureBase64` is a valid signature of exactly `message` by the holder of
// `publicKeyBase64`. Malformed keys or signatures never verify.
bool verify(std::span<const std::uint8_t> message, std::string_view signatureBase64,
            std::string_view publicKeyBase64);

enum class FileVerdict { Valid, Invalid, Cancelled };

// The same for the whole content of an open regular file, read and hashed in pieces
// (FilePieces.h): neither held in memory nor waited for past a cancel.
FileVerdict verifyFile(int fd, std::string_view signatureBase64, std::string_view publicKeyBase64,
                       const CancelCheck& cancelled);

}  // namespace lanpo::download::signature
