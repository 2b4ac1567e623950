// lanpo-sign-file: signs an upgrade installer for the client's signature check.
//
//   lanpo-sign-file <seed-file> <file>          prints the base64 signature of <file>
//   lanpo-sign-file --public-key <seed-file>    prints the base64 public key
//
// The seed file holds 64 hex digits; the client must be built with the matching public key
// (LANPO_UPDATE_PUBLIC_KEY). Serve the signature next to the file, at its address + ".sig".

#include <iostream>
#include <string>

#include "FileSigner.h"

namespace {

int usage() {
    std::cerr << "usage: lanpo-sign-file <seed-file> <file>\n"
                 "       lanpo-sign-file --public-key <seed-file>\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return usage();
    const std::string first = argv[1];
    const bool publicKeyOnly = first == "--public-key";
    const auto keys = lanpo::signing::keyPairFromSeedFile(publicKeyOnly ? argv[2] : first);
    if (!keys) {
        std::cerr << "lanpo-sign-file: cannot read a 32-byte hex seed from "
                  << (publicKeyOnly ? argv[2] : first) << "\n";
        return 1;
    }
    if (publicKeyOnly) {
        std::cout << lanpo::signing::publicKeyBase64(*keys) << "\n";
        return 0;
    }
    const auto signature = lanpo::signing::signFile(argv[2], *keys);
    if (!signature) {
        std::cerr << "lanpo-sign-file: cannot read " << argv[2] << "\n";
        return 1;
    }
    std::cout << *signature << "\n";
    return 0;
}
