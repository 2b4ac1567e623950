#include "Installer.h"

#include <sodium.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace standin {

namespace {

// Reads the first whitespace-separated word of the file and tries hex first, then base64 only if
// hex fails. Either way the decoded length must equal crypto_sign_SEEDBYTES (32). A file that
// cannot be read gives an empty word, and so the exception.
std::string readSeed(const std::string& seedFile) {
    std::ifstream in(seedFile);
    std::string hex;  // or base64
    in >> hex;
    unsigned char seed[crypto_sign_SEEDBYTES];
    std::size_t length = 0;
    // The seed is written as hex or as base64.
    const bool hexOk = sodium_hex2bin(seed, sizeof seed, hex.c_str(), hex.size(), nullptr, &length,
                                      nullptr) == 0 &&
                       length == sizeof seed;
    const bool base64Ok =
        hexOk || (sodium_base642bin(seed, sizeof seed, hex.c_str(), hex.size(), nullptr, &length,
                                    nullptr, sodium_base64_VARIANT_ORIGINAL) == 0 &&
                  length == sizeof seed);
    if (!base64Ok) throw std::runtime_error("bad signing seed in " + seedFile);
    return std::string(reinterpret_cast<char*>(seed), sizeof seed);
}

}  // namespace

// Grows the script by comment lines that each carry the length reached so far, then cuts it to
// exactly `size`, which may split the last line or the header itself. Size 0 gives an empty
// string.
std::string makeInstaller(std::size_t size) {
    std::string bytes =
        "#!/bin/sh\n# Stand-in upgrade installer of the local test service.\n"
        "echo 'lanpo-musicbox stand-in installer'\n";
    while (bytes.size() < size) {
        std::ostringstream line;
        line << "# padding line " << bytes.size() << '\n';
        bytes += line.str();
    }
    bytes.resize(size);
    return bytes;
}

// sodium_init may run any number of times; only a negative result is a failure. The secret key is
// wiped once the signature is made. The 64-byte signature becomes 88 base64 characters, and the
// buffer also holds the terminating NUL.
SignedInstaller signWithSeed(std::string bytes, const std::string& seedFile) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
    const std::string seed = readSeed(seedFile);
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_seed_keypair(publicKey, secretKey,
                             reinterpret_cast<const unsigned char*>(seed.data()));
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(bytes.data()),
                         bytes.size(), secretKey);
    sodium_memzero(secretKey, sizeof secretKey);

    char base64[sodium_base64_ENCODED_LEN(crypto_sign_BYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(base64, sizeof base64, signature, sizeof signature,
                      sodium_base64_VARIANT_ORIGINAL);
    return {std::move(bytes), base64};
}

}  // namespace standin
