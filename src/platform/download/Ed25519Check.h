#pragma once
// An Ed25519 signature (the pure variant of RFC 8032 that crypto_sign_detached makes and the
// installers carry) checked on a message that arrives in pieces. libsodium checks a pure
// signature only on a whole message in one call, which cannot be stopped halfway through
// half a gigabyte; its multi-part API is for the prehashed variant, another signature of
// another format. The message's hash is the only part that grows with it, so here it is
// taken piece by piece, and the rest is the equation libsodium's one call checks, on its own
// primitives.

#include <sodium.h>

#include <array>
#include <cstdint>
#include <span>

namespace lanpo::download::signature {

class Ed25519Check {
public:
    Ed25519Check(std::span<const std::uint8_t, crypto_sign_BYTES> signature,
                 std::span<const std::uint8_t, crypto_sign_PUBLICKEYBYTES> publicKey);

    // The next piece of the message.
    void add(std::span<const std::uint8_t> piece);
    // Whether the signature is valid for everything added. Once only.
    bool valid();

private:
    std::array<std::uint8_t, crypto_sign_BYTES> m_signature;
    std::array<std::uint8_t, crypto_sign_PUBLICKEYBYTES> m_publicKey;
    crypto_hash_sha512_state m_hash;
};

}  // namespace lanpo::download::signature
