#include "platform/qt/os/FileCloseWait.h"

namespace lanpo::qt::os {

// Windows does not report closes of a file; nothing is waited for there.
FileCloseWait::FileCloseWait(const QString& path) : m_path(path) {}

FileCloseWait::~FileCloseWait() = default;

bool FileCloseWait::wait(std::chrono::milliseconds) { return true; }

}  // namespace lanpo::qt::os
