/*
 * Derives an Ed25519 key pair from a hex seed with libsodium and makes base64 detached signatures,
 * using the download code's base64 encoder. keyPairFromSeedFile reads the whole file and passes
 * its text to keyPairFromSeedText. signFile maps the file read-only and passes its bytes to sign,
 * which uses only the secret key.
 */
#include "FileSigner.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/download/Signature.h"

namespace lanpo::signing {

std::optional<KeyPair> keyPairFromSeedText(std::string_view hexSeed) {
    // libsodium must be initialised before keys are derived; if that fails there is no key pair.
    if (sodium_init() < 0) return std::nullopt;
    std::array<std::uint8_t, crypto_sign_SEEDBYTES> seed{};
    std::size_t length = 0;
    const char* end = nullptr;
    // Blanks and line ends between digits are skipped. The seed counts only when the digits fill
    // all 32 bytes and parsing reaches the end of the text, so 62 digits, 66 digits or a stray
    // letter all give none.
    if (sodium_hex2bin(seed.data(), seed.size(), hexSeed.data(), hexSeed.size(), " \t\r\n", &length,
                       &end) != 0 ||
        length != seed.size() || end != hexSeed.data() + hexSeed.size()) {
        return std::nullopt;
    }
    KeyPair keys{};
    crypto_sign_seed_keypair(keys.publicKey.data(), keys.secretKey.data(), seed.data());
    sodium_memzero(seed.data(), seed.size());
    return keys;
}

std::optional<KeyPair> keyPairFromSeedFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return keyPairFromSeedText(text.str());
}

std::string publicKeyBase64(const KeyPair& keys) {
    return download::signature::encodeBase64(keys.publicKey);
}

std::string sign(std::span<const std::uint8_t> message, const KeyPair& keys) {
    std::array<std::uint8_t, crypto_sign_BYTES> signature{};
    crypto_sign_detached(signature.data(), nullptr, message.data(), message.size(),
                         keys.secretKey.data());
    return download::signature::encodeBase64(signature);
}

std::optional<std::string> signFile(const std::string& path, const KeyPair& keys) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> signature;
    // Only regular files are signed. A directory or a failed fstat leaves the result empty, and
    // the descriptor is closed either way.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        const auto size = static_cast<std::size_t>(info.st_size);
        // Mapped, so that a file of hundreds of megabytes need not be read into memory.
        void* mapped = size == 0 ? nullptr : mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        // An empty file is not mapped. Its pointer stays null, which is not MAP_FAILED, so it
        // still gets the signature of zero bytes and nothing is unmapped.
        if (mapped != MAP_FAILED) {
            signature = sign({static_cast<const std::uint8_t*>(mapped), size}, keys);
            if (mapped != nullptr) munmap(mapped, size);
        }
    }
    close(fd);
    return signature;
}

}  // namespace lanpo::signing
