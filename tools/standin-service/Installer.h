#pragma once

#include <cstddef>
#include <string>

namespace standin {

struct SignedInstaller {
    std::string bytes;
    std::string signatureBase64;  // Ed25519 detached signature over `bytes`
};

// A stand-in upgrade installer of `size` bytes: a shell script padded with comment lines.
std::string makeInstaller(std::size_t size);

// `bytes` with their signature, made with the key derived from the 32-byte seed in
// `seedFile` (hex or base64).
SignedInstaller signWithSeed(std::string bytes, const std::string& seedFile);

}  // namespace standin
