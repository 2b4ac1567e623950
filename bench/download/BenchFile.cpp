/*
 * Builds the benchmark file in a temporary folder named for this process, signs it with the tests'
 * seed and serves it on loopback. The constructor works in order: folders, file, keys, signature,
 * server. A failed signing leaves the server null, which ready() reports. The destructor stops the
 * server before it deletes both folders.
 */
#include "BenchFile.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "FileSigner.h"

namespace lanpo::bench {

namespace fs = std::filesystem;

namespace {

void makeFile(const fs::path& path) {
    // One 1 MiB block is filled once from a generator with a fixed seed, so every run writes the
    // same bytes; the cast keeps the low byte of each 64-bit draw.
    std::vector<char> block(1 << 20);
    std::mt19937_64 random(512);
    for (char& byte : block) byte = static_cast<char>(random());
    std::ofstream file(path, std::ios::binary);
    // 512 MiB in 1 MiB blocks is 512 writes; the size is a whole number of blocks, so the file
    // ends exactly at kBenchFileBytes.
    for (std::int64_t written = 0; written < kBenchFileBytes; written += std::ssize(block)) {
        block[0]++;  // no two blocks alike
        file.write(block.data(), std::ssize(block));
    }
}

}  // namespace

// The target goes to /dev/shm only for Memory storage and only where that folder exists; otherwise
// it is the source folder itself.
ServedBenchFile::ServedBenchFile(const std::string& name, TargetStorage storage)
    : m_folder(fs::temp_directory_path() / (name + "-" + std::to_string(getpid()))),
      m_targetFolder(storage == TargetStorage::Memory && fs::is_directory("/dev/shm")
                         ? fs::path("/dev/shm") / m_folder.filename()
                         : m_folder) {
    fs::create_directories(m_folder);
    fs::create_directories(m_targetFolder);
    const fs::path source = sourcePath();
    std::printf("preparing a %lld MiB file in %s ...\n",
                static_cast<long long>(kBenchFileBytes >> 20), m_folder.c_str());
    std::fflush(stdout);
    makeFile(source);
    const auto keys = signing::keyPairFromSeedFile(LANPO_TEST_SIGNING_SEED);
    const auto signature = keys ? signing::signFile(source.string(), *keys) : std::nullopt;
    // On failure the folders and source file stay, and the destructor removes them.
    if (!signature) {
        std::fprintf(stderr, "cannot sign the file with %s\n", LANPO_TEST_SIGNING_SEED);
        return;
    }
    m_publicKey = signing::publicKeyBase64(*keys);
    m_server = std::make_unique<BenchFileServer>(source.string(), "/download/big.bin", *signature);
}

ServedBenchFile::~ServedBenchFile() {
    // The server goes first, so no transfer is still reading the file when it is deleted.
    m_server.reset();
    fs::remove_all(m_folder);
    fs::remove_all(m_targetFolder);
}

}  // namespace lanpo::bench
