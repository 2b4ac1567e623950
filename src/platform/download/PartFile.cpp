#include "platform/download/PartFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/PartFileName.h"
#include "platform/download/FileReleaser.h"

namespace lanpo::download {

PartFile::~PartFile() { discard(); }

bool PartFile::createBeside(const std::string& targetPath) {
    discard();
    if (targetPath.empty()) {
        errno = ENOENT;
        return false;
    }
    const std::string pattern =
        targetPath + "." + std::string(kPartFileRandomLength, 'X') + std::string(kPartFileSuffix);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkostemps creates with O_EXCL and mode 0600: nobody else can have it open or write it.
    const int fd = mkostemps(name.data(), static_cast<int>(kPartFileSuffix.size()), O_CLOEXEC);
    if (fd < 0) return false;
    m_fd = fd;
    m_path = name.data();
    return true;
}

bool PartFile::write(std::span<const char> data) {
    while (!data.empty()) {
        const ssize_t written = ::write(m_fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data = data.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

bool PartFile::commitAs(const std::string& targetPath) {
    if (m_fd < 0 || std::rename(m_path.c_str(), targetPath.c_str()) != 0) return false;
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
    return true;
}

void PartFile::discard() {
    if (m_fd < 0) return;
    // The name first: it goes at once, while the open descriptor keeps the pages until the
    // close, which is all of the cost.
    ::unlink(m_path.c_str());
    if (m_releaser != nullptr) {
        m_releaser->release(m_fd);
    } else {
        ::close(m_fd);
    }
    m_fd = -1;
    m_path.clear();
}

}  // namespace lanpo::download
