#pragma once
// Closes the descriptors of removed files on a thread of its own. The last close of a large
// file just written gives its pages back to the system, which takes tens of milliseconds for
// half a gigabyte; the user-interface thread, which waits for a cancelled transfer's end,
// need not wait for that too. The file's name is gone before its descriptor comes here.

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace lanpo::download {

class FileReleaser {
public:
    FileReleaser() = default;
    FileReleaser(const FileReleaser&) = delete;
    FileReleaser& operator=(const FileReleaser&) = delete;
    // Closes what is still waiting and ends the thread.
    ~FileReleaser();

    // Takes `fd` over and closes it soon.
    void release(int fd);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<int> m_waiting;
    bool m_ending = false;
    std::thread m_thread;  // started at the first release
};

}  // namespace lanpo::download
