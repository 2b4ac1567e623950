#pragma once
// The download benchmarks' large file: random bytes, no two mebibytes alike, so that
// nothing on the way (a cache, a compressor) makes it cheaper than an installer; signed with
// the tests' key and served on loopback, from a folder of its own that goes with it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchFileServer.h"

namespace lanpo::bench {

constexpr std::int64_t kBenchFileBytes = std::int64_t{512} << 20;

// Where the component writes the file it downloads.
enum class TargetStorage {
    Memory,  // /dev/shm where the system has it: the disk stays out of the figures
    Disk,    // the temporary folder, as an installer goes into the user's download folder
};

class ServedBenchFile {
public:
    // Makes, signs and serves the file, saying so on stdout; `name` names the folder.
    ServedBenchFile(const std::string& name, TargetStorage storage);
    ServedBenchFile(const ServedBenchFile&) = delete;
    ServedBenchFile& operator=(const ServedBenchFile&) = delete;
    ~ServedBenchFile();

    // False when the file could not be signed (said on stderr).
    bool ready() const { return m_server != nullptr; }
    std::string url() const { return m_server->url(); }
    const std::string& publicKey() const { return m_publicKey; }
    const std::filesystem::path& targetFolder() const { return m_targetFolder; }
    std::filesystem::path sourcePath() const { return m_folder / "source.bin"; }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_targetFolder;
    std::string m_publicKey;
    std::unique_ptr<BenchFileServer> m_server;
};

}  // namespace lanpo::bench
