/*
 * Maps the whole descriptor read-only and private at its fstat size; a failed fstat, a zero size
 * or a failed mmap leaves the object empty, and only a successful mapping is unmapped.
 */
#include "platform/download/MappedFile.h"

#include <sys/mman.h>
#include <sys/stat.h>

namespace lanpo::download {

MappedFile::MappedFile(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0 || status.st_size <= 0) return;
    const auto size = static_cast<std::size_t>(status.st_size);
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED) return;
    m_data = static_cast<const std::uint8_t*>(mapped);
    m_size = size;
}

MappedFile::~MappedFile() {
    if (m_data) munmap(const_cast<std::uint8_t*>(m_data), m_size);
}

}  // namespace lanpo::download
