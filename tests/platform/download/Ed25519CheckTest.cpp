// The signature check on a message in pieces against libsodium's own one-call check: the
// same verdict for good signatures, for every way a signature, a key or a message can be
// wrong (S not reduced, R of small order, a key of small order), and however the message is
// cut into pieces.

#include "platform/download/Ed25519Check.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "FileSigner.h"

namespace lanpo::download::signature {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Signature = std::array<std::uint8_t, crypto_sign_BYTES>;
using Key = std::array<std::uint8_t, crypto_sign_PUBLICKEYBYTES>;

const signing::KeyPair& keys() {
    static const signing::KeyPair pair = *signing::keyPairFromSeedFile(LANPO_TEST_SIGNING_SEED);
    return pair;
}

Bytes message(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
    return bytes;
}

Signature signatureOf(const Bytes& signed_) {
    Signature signature{};
    crypto_sign_detached(signature.data(), nullptr, signed_.data(), signed_.size(),
                         keys().secretKey.data());
    return signature;
}

// S + L: the same signature with a scalar that is not reduced.
Signature withUnreducedScalar(Signature signature) {
    // L = 2^252 + 27742317777372353535851937790883648493, little-endian.
    constexpr std::array<std::uint8_t, 32> kOrder = {
        0xed, 0xd3, 0xf5, 0x5c, 0x1a, 0x63, 0x12, 0x58, 0xd6, 0x9c, 0xf7,
        0xa2, 0xde, 0xf9, 0xde, 0x14, 0,    0,    0,    0,    0,    0,
        0,    0,    0,    0,    0,    0,    0,    0,    0,    0x10};
    unsigned carry = 0;
    for (std::size_t i = 0; i < kOrder.size(); ++i) {
        carry += unsigned{signature[32 + i]} + kOrder[i];
        signature[32 + i] = static_cast<std::uint8_t>(carry);
        carry >>= 8;
    }
    return signature;
}

// A signature whose R is the neutral point, made with the secret key so that the equation
// [S]B = R + [h]A holds: only the check of R's order refuses it.
Signature withNeutralR(const Bytes& signed_) {
    Signature signature{};
    signature[0] = 1;  // the encoding of the neutral point
    std::array<std::uint8_t, crypto_hash_sha512_BYTES> digest{};
    crypto_hash_sha512_state hash;
    crypto_hash_sha512_init(&hash);
    crypto_hash_sha512_update(&hash, signature.data(), 32);
    crypto_hash_sha512_update(&hash, keys().publicKey.data(), 32);
    crypto_hash_sha512_update(&hash, signed_.data(), signed_.size());
    crypto_hash_sha512_final(&hash, digest.data());
    std::array<std::uint8_t, 32> h{};
    crypto_core_ed25519_scalar_reduce(h.data(), digest.data());
    // The secret scalar a: the first half of the seed's hash, clamped.
    std::array<std::uint8_t, crypto_hash_sha512_BYTES> expanded{};
    crypto_hash_sha512(expanded.data(), keys().secretKey.data(), 32);
    expanded[0] &= 248;
    expanded[31] &= 127;
    expanded[31] |= 64;
    std::fill(expanded.begin() + 32, expanded.end(), 0);
    std::array<std::uint8_t, 32> a{};
    crypto_core_ed25519_scalar_reduce(a.data(), expanded.data());
    crypto_core_ed25519_scalar_mul(signature.data() + 32, h.data(), a.data());
    return signature;
}

Key publicKey() {
    Key key{};
    std::copy(keys().publicKey.begin(), keys().publicKey.end(), key.begin());
    return key;
}

struct CheckCase {
    const char* name;
    Bytes signedMessage;
    Bytes checkedMessage;
    Signature signature;
    Key key;
    bool valid;
};

bool checkInPieces(const CheckCase& c, std::size_t pieceBytes) {
    Ed25519Check check(c.signature, c.key);
    for (std::size_t at = 0; at < c.checkedMessage.size(); at += pieceBytes) {
        const std::size_t size = std::min(pieceBytes, c.checkedMessage.size() - at);
        check.add({c.checkedMessage.data() + at, size});
    }
    return check.valid();
}

class Ed25519CheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(Ed25519CheckTest, AgreesWithTheOneCallCheckInPiecesOfAnySize) {
    const CheckCase& c = GetParam();
    const bool oneCall = crypto_sign_verify_detached(c.signature.data(), c.checkedMessage.data(),
                                                     c.checkedMessage.size(), c.key.data()) == 0;
    EXPECT_EQ(oneCall, c.valid) << "the case itself is wrong";
    for (const std::size_t pieceBytes : {std::size_t{1}, std::size_t{63}, std::size_t{4096},
                                         std::max<std::size_t>(c.checkedMessage.size(), 1)}) {
        EXPECT_EQ(checkInPieces(c, pieceBytes), c.valid) << "in pieces of " << pieceBytes;
    }
}

Signature flipped(Signature signature, std::size_t byte) {
    signature[byte] ^= 0x01;
    return signature;
}

Key smallOrderKey() {
    Key key{};
    key[0] = 1;  // the neutral point
    return key;
}

Key otherKey() {
    const auto other = *signing::keyPairFromSeedText(std::string(64, 'a'));
    Key key{};
    std::copy(other.publicKey.begin(), other.publicKey.end(), key.begin());
    return key;
}

const Bytes kMessage = message(10000);
const Bytes kChanged = [] {
    Bytes bytes = kMessage;
    bytes[5000] ^= 0x80;
    return bytes;
}();
const Signature kGood = signatureOf(kMessage);

INSTANTIATE_TEST_SUITE_P(
    Table, Ed25519CheckTest,
    ::testing::Values(
        CheckCase{"good", kMessage, kMessage, kGood, publicKey(), true},
        CheckCase{"emptyMessage", {}, {}, signatureOf({}), publicKey(), true},
        CheckCase{"messageChanged", kMessage, kChanged, kGood, publicKey(), false},
        CheckCase{"messageCut", kMessage, Bytes(kMessage.begin(), kMessage.end() - 1), kGood,
                  publicKey(), false},
        CheckCase{"rChanged", kMessage, kMessage, flipped(kGood, 3), publicKey(), false},
        CheckCase{"sChanged", kMessage, kMessage, flipped(kGood, 40), publicKey(), false},
        CheckCase{"sNotReduced", kMessage, kMessage, withUnreducedScalar(kGood), publicKey(),
                  false},
        CheckCase{"rNeutral", kMessage, kMessage, withNeutralR(kMessage), publicKey(), false},
        CheckCase{"otherKey", kMessage, kMessage, kGood, otherKey(), false},
        CheckCase{"keyOfSmallOrder", kMessage, kMessage, kGood, smallOrderKey(), false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lanpo::download::signature
