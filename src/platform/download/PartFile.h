#pragma once
// The file a download is written into until it has been verified: created exclusively next
// to the target, readable and writable by the user only, and moved onto the target in one
// step once its content has been checked. Until then it is removed whatever happens.

#include <span>
#include <string>

namespace lanpo::download {

class FileReleaser;

class PartFile {
public:
    // `releaser`: closes the descriptor of a discarded file, so that whoever waits for the
    // discard does not wait for the system to take the file's pages back. None: at once.
    explicit PartFile(FileReleaser* releaser = nullptr) : m_releaser(releaser) {}
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;
    ~PartFile();

    // Creates "<target>.XXXXXX.part" (platform/PartFileName.h) with mode 0600. False (with errno
    // set) when the target's folder does not take it.
    bool createBeside(const std::string& targetPath);
    // Appends all of `data`. False when the disk refuses it (full, quota, size limit).
    bool write(std::span<const char> data);
    // Renames the file onto `targetPath`, replacing what was there. Afterwards this object
    // no longer owns a file.
    bool commitAs(const std::string& targetPath);
    // Removes the file, if any, and closes it (through the releaser).
    void discard();

    int fd() const { return m_fd; }
    const std::string& path() const { return m_path; }

private:
    FileReleaser* m_releaser;
    int m_fd = -1;
    std::string m_path;
};

}  // namespace lanpo::download
