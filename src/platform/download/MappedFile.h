#pragma once
// An open file's bytes mapped read-only and private: what the signature was checked on, of
// which only the pages a reader touches are ever read from the disk. A package's identity is
// found in its first kilobytes, however large the package.

#include <cstdint>
#include <span>

namespace lanpo::download {

class MappedFile {
public:
    // The whole of `fd` (its offset left alone); empty when it is empty or cannot be mapped.
    explicit MappedFile(int fd);
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    std::span<const std::uint8_t> bytes() const { return {m_data, m_size}; }

private:
    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
};

}  // namespace lanpo::download
