#include "platform/qt/os/FileCloseWait.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace lanpo::qt::os {

namespace {

// Whether a descriptor of this process refers to the file at `canonical`.
bool openHere(const QString& canonical) {
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& entry : descriptors.entryList(QDir::Files | QDir::System)) {
        if (QFileInfo(descriptors.filePath(entry)).symLinkTarget() == canonical) return true;
    }
    return false;
}

}  // namespace

// The file's own closes (with or without writing) wake the wait; a close of one of several
// descriptors is told from the last by looking again.
FileCloseWait::FileCloseWait(const QString& path)
    : m_path(QFileInfo(path).canonicalFilePath()),
      m_watch(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (m_watch >= 0 && !m_path.isEmpty())
        inotify_add_watch(m_watch, QFile::encodeName(m_path).constData(),
                          IN_CLOSE_WRITE | IN_CLOSE_NOWRITE);
}

FileCloseWait::~FileCloseWait() {
    if (m_watch >= 0) ::close(m_watch);
}

bool FileCloseWait::wait(std::chrono::milliseconds limit) {
    if (m_watch < 0 || m_path.isEmpty()) return true;
    QElapsedTimer clock;
    clock.start();
    while (openHere(m_path)) {
        const qint64 left = limit.count() - clock.elapsed();
        if (left <= 0) return false;
        pollfd watch{m_watch, POLLIN, 0};
        if (::poll(&watch, 1, static_cast<int>(left)) > 0) {
            char events[4096];
            while (::read(m_watch, events, sizeof events) > 0) {
            }
        }
    }
    return true;
}

}  // namespace lanpo::qt::os
