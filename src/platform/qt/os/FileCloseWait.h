#pragma once
// Waiting for another thread of this process to let go of a file. One implementation per
// system, chosen by CMake.

#include <QString>
#include <chrono>

namespace lanpo::qt::os {

// Watches `path` from its making on: wait() returns once no descriptor of this process
// refers to the file any more (true), or when `limit` has passed with the file still open
// (false). Where the system cannot tell, wait() returns true at once.
class FileCloseWait {
public:
    explicit FileCloseWait(const QString& path);
    ~FileCloseWait();
    FileCloseWait(const FileCloseWait&) = delete;
    FileCloseWait& operator=(const FileCloseWait&) = delete;

    bool wait(std::chrono::milliseconds limit);

private:
    QString m_path;
    int m_watch = -1;
};

}  // namespace lanpo::qt::os
