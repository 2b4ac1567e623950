/*
 * Wraps libsodium for base64 and Ed25519 checks. decodeBase64 turns the key and signature texts
 * into bytes, verify checks a message held in memory, and verifyFile streams an open regular file
 * through an Ed25519Check one piece at a time via readInPieces, so a cancel is noticed between
 * pieces. Every decode first makes sure sodium_init has succeeded once.
 */
#include "platform/download/Signature.h"

#include <sodium.h>
#include <sys/stat.h>

#include "platform/download/Ed25519Check.h"
#include "platform/download/FilePieces.h"

namespace lanpo::download::signature {

namespace {

// Gives an empty view for empty or all-blank text, and otherwise the span from the first to the
// last non-blank character; for example, " ab\n" gives "ab".
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

bool sodiumReady() {
    // sodium_init is idempotent and thread-safe; it fails only without a random source.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text) {
    if (!sodiumReady()) return std::nullopt;
    text = trimmed(text);
    // Room for the decoded bytes: every 4 characters give at most 3 bytes, plus 3 spare. For
    // example, 88 characters allow 69 bytes.
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    // No characters are skipped inside the text (the ignore set is null). A decode that stops
    // before the text's end means trailing junk, so either failure rejects the whole text.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                          &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    // Shrinks the buffer to the bytes actually decoded.
    bytes.resize(length);
    return bytes;
}

std::string encodeBase64(std::span<const std::uint8_t> bytes) {
    // Sized by libsodium's macro, which includes room for the trailing zero that sodium_bin2base64
    // writes.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1);  // the terminating zero
    return text;
}

bool verify(std::span<const std::uint8_t> message, std::string_view signatureBase64,
            std::string_view publicKeyBase64) {
    const auto signature = decodeBase64(signatureBase64);
    const auto key = decodeBase64(publicKeyBase64);
    // The lengths are checked first because crypto_sign_verify_detached reads exactly
    // crypto_sign_BYTES of signature and crypto_sign_PUBLICKEYBYTES of key.
    if (!signature || signature->size() != crypto_sign_BYTES || !key ||
        key->size() != crypto_sign_PUBLICKEYBYTES) {
        return false;
    }
    return crypto_sign_verify_detached(signature->data(), message.data(), message.size(),
                                       key->data()) == 0;
}

FileVerdict verifyFile(int fd, std::string_view signatureBase64, std::string_view publicKeyBase64,
                       const CancelCheck& cancelled) {
    struct stat info {};
    const auto signature = decodeBase64(signatureBase64);
    const auto key = decodeBase64(publicKeyBase64);
    // A failed fstat, a file that is not regular (a pipe or a directory), or malformed key or
    // signature text gives Invalid before any byte of the file is read.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !signature ||
        signature->size() != crypto_sign_BYTES || !key ||
        key->size() != crypto_sign_PUBLICKEYBYTES) {
        return FileVerdict::Invalid;
    }
    // The fixed-extent spans hold because both sizes were checked just above.
    Ed25519Check check{std::span<const std::uint8_t, crypto_sign_BYTES>(*signature),
                       std::span<const std::uint8_t, crypto_sign_PUBLICKEYBYTES>(*key)};
    // Each piece read is fed to the check. A read error counts as Invalid, and a cancel seen
    // between pieces counts as Cancelled.
    switch (readInPieces(fd, cancelled, [&check](auto piece) { check.add(piece); })) {
        case PiecesRead::Cancelled:
            return FileVerdict::Cancelled;
        case PiecesRead::Failed:
            return FileVerdict::Invalid;
        case PiecesRead::Whole:
            break;
    }
    // Only a whole read reaches the signature's verdict.
    return check.valid() ? FileVerdict::Valid : FileVerdict::Invalid;
}

}  // namespace lanpo::download::signature
