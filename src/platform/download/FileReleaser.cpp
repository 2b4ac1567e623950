/*
 * Queues descriptors under a mutex and closes them in batches on one worker thread, which the
 * first release starts; the destructor sets the end flag, wakes the worker and joins it once the
 * queue is empty.
 */
#include "platform/download/FileReleaser.h"

#include <unistd.h>

namespace lanpo::download {

FileReleaser::~FileReleaser() {
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void FileReleaser::release(int fd) {
    {
        const std::lock_guard lock(m_mutex);
        m_waiting.push_back(fd);
        if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_all();
}

void FileReleaser::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_ending || !m_waiting.empty(); });
        if (m_waiting.empty()) return;  // ending, with nothing left
        // The lock is dropped while closing, so release can keep queuing.
        const std::vector<int> closing = std::move(m_waiting);
        m_waiting.clear();
        lock.unlock();
        for (const int fd : closing) ::close(fd);
        lock.lock();
    }
}

}  // namespace lanpo::download
