#pragma once
// Making Ed25519 detached signatures for upgrade installers: the key pair comes from a
// 32-byte seed kept in a file (64 hex digits), the signature is base64 of the 64 bytes that
// the client checks against the public key built into it.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lanpo::signing {

struct KeyPair {
    std::array<std::uint8_t, 32> publicKey;
    std::array<std::uint8_t, 64> secretKey;
};

// From 64 hex digits (blanks and line ends ignored); none for anything else.
std::optional<KeyPair> keyPairFromSeedText(std::string_view hexSeed);
std::optional<KeyPair> keyPairFromSeedFile(const std::string& path);

std::string publicKeyBase64(const KeyPair& keys);
std::string sign(std::span<const std::uint8_t> message, const KeyPair& keys);
// The signature of a whole file; none when it cannot be read.
std::optional<std::string> signFile(const std::string& path, const KeyPair& keys);

}  // namespace lanpo::signing
