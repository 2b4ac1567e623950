#include "platform/download/Signature.h"

#include <sodium.h>
#include <sys/mman.h>
#include <sys/stat.h>

namespace lanpo::download::signature {

namespace {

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
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                          &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    bytes.resize(length);
    return bytes;
}

std::string encodeBase64(std::span<const std::uint8_t> bytes) {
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
    if (!signature || signature->size() != crypto_sign_BYTES || !key ||
        key->size() != crypto_sign_PUBLICKEYBYTES) {
        return false;
    }
    return crypto_sign_verify_detached(signature->data(), message.data(), message.size(),
                                       key->data()) == 0;
}

bool verifyFile(int fd, std::string_view signatureBase64, std::string_view publicKeyBase64) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const auto size = static_cast<std::size_t>(info.st_size);
    if (size == 0) return verify({}, signatureBase64, publicKeyBase64);
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED) return false;
    const bool valid =
        verify({static_cast<const std::uint8_t*>(mapped), size}, signatureBase64, publicKeyBase64);
    munmap(mapped, size);
    return valid;
}

}  // namespace lanpo::download::signature
