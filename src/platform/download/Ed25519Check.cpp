#include "platform/download/Ed25519Check.h"

#include <algorithm>

namespace lanpo::download::signature {

namespace {

using Point = std::array<std::uint8_t, crypto_core_ed25519_BYTES>;
using Scalar = std::array<std::uint8_t, crypto_core_ed25519_SCALARBYTES>;

// A signature's S is only valid below the group's order L: S + L would verify as well
// otherwise, a second signature of the same message.
bool isReducedScalar(std::span<const std::uint8_t, 32> s) {
    std::array<std::uint8_t, crypto_core_ed25519_NONREDUCEDSCALARBYTES> wide{};
    std::copy(s.begin(), s.end(), wide.begin());
    Scalar reduced{};
    crypto_core_ed25519_scalar_reduce(reduced.data(), wide.data());
    return std::equal(reduced.begin(), reduced.end(), s.begin());
}

}  // namespace

Ed25519Check::Ed25519Check(std::span<const std::uint8_t, crypto_sign_BYTES> signature,
                           std::span<const std::uint8_t, crypto_sign_PUBLICKEYBYTES> publicKey) {
    std::copy(signature.begin(), signature.end(), m_signature.begin());
    std::copy(publicKey.begin(), publicKey.end(), m_publicKey.begin());
    // H(R || A || M), the hash that binds the signature to the key and the message.
    crypto_hash_sha512_init(&m_hash);
    crypto_hash_sha512_update(&m_hash, m_signature.data(), 32);
    crypto_hash_sha512_update(&m_hash, m_publicKey.data(), m_publicKey.size());
}

void Ed25519Check::add(std::span<const std::uint8_t> piece) {
    crypto_hash_sha512_update(&m_hash, piece.data(), piece.size());
}

bool Ed25519Check::valid() {
    std::array<std::uint8_t, crypto_hash_sha512_BYTES> digest{};
    crypto_hash_sha512_final(&m_hash, digest.data());
    const std::span<const std::uint8_t, 32> r(m_signature.data(), 32);
    const std::span<const std::uint8_t, 32> s(m_signature.data() + 32, 32);
    // R and A must be points of the prime-order group, none of the few of small order, and S
    // reduced: what libsodium's one call refuses before it computes anything.
    if (!isReducedScalar(s) || crypto_core_ed25519_is_valid_point(r.data()) != 1 ||
        crypto_core_ed25519_is_valid_point(m_publicKey.data()) != 1) {
        return false;
    }
    Scalar h{};
    crypto_core_ed25519_scalar_reduce(h.data(), digest.data());
    // Valid when [S]B - [h]A is R, byte for byte.
    Point sB{};
    Point hA{};
    Point expected{};
    if (crypto_scalarmult_ed25519_base_noclamp(sB.data(), s.data()) != 0 ||
        crypto_scalarmult_ed25519_noclamp(hA.data(), h.data(), m_publicKey.data()) != 0 ||
        crypto_core_ed25519_sub(expected.data(), sB.data(), hA.data()) != 0) {
        return false;
    }
    return sodium_memcmp(expected.data(), r.data(), r.size()) == 0;
}

}  // namespace lanpo::download::signature
