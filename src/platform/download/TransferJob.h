#pragma once
// One download on a thread of its own: the body into a part file beside the target, then
// the detached signature from the address + ".sig", the check of exactly the bytes on disk,
// the check that those bytes are the running program's update, and the rename onto the
// target. Only a verified update ever carries the target's name.

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/download/CurlFetch.h"
#include "platform/download/FileReleaser.h"
#include "platform/download/PackageIdentity.h"
#include "platform/download/PartFile.h"
#include "platform/download/ProxyLookup.h"
#include "platform/download/TaskReports.h"
#include "platform/download/TaskState.h"

namespace lanpo::download {

struct TransferJobSetup {
    DownloadParams params;
    std::chrono::milliseconds stallTimeout;
    std::chrono::milliseconds trickleWindow;
    std::int64_t trickleMinBytes;
    std::int64_t maxBodyBytes;
    std::optional<PackageIdentity> runningPackage;
    std::string authorityFile;
    ProxyLookups* proxyLookups;  // none: libcurl reads the environment alone
    FileReleaser* releaser;      // closes a discarded part file
    std::chrono::milliseconds proxyLookupTimeout;
    std::string publicKey;  // base64
    std::shared_ptr<TaskState> state;
    UiPoster post;
    std::uint64_t generation;
};

class TransferJob {
public:
    // Starts the thread at once.
    explicit TransferJob(TransferJobSetup setup);
    TransferJob(const TransferJob&) = delete;
    TransferJob& operator=(const TransferJob&) = delete;
    ~TransferJob();

    // Ends the transfer and waits for the thread: the connection is closed and the part
    // file is gone when this returns. The wait is short: the thread is woken at once, at
    // worst finishes the piece of the file it is checking (FilePieces.h), and leaves the
    // close of the removed file to the releaser.
    void stop();
    // After stop(): whether the verified file was moved onto the target.
    bool committed() const { return m_committed; }
    std::uint64_t generation() const { return m_generation; }
    const std::string& targetPath() const { return m_targetPath; }

private:
    void run();
    FetchSettings settingsFor(std::string url, std::int64_t maxBytesPerSecond,
                              std::optional<std::string> proxy) const;
    std::optional<std::string> proxyFor(const std::string& url) const;
    void fail(PartFile& part, DownloadFailure failure, const std::string& detail);

    DownloadParams m_params;
    std::string m_url;  // percent-encoded
    std::string m_targetPath;
    std::chrono::milliseconds m_stallTimeout;
    std::chrono::milliseconds m_trickleWindow;
    std::int64_t m_trickleMinBytes;
    std::int64_t m_maxBodyBytes;
    std::optional<PackageIdentity> m_runningPackage;
    std::string m_authorityFile;
    ProxyLookups* m_proxyLookups;
    FileReleaser* m_releaser;
    std::chrono::milliseconds m_proxyLookupTimeout;
    std::string m_publicKey;
    std::shared_ptr<TaskState> m_state;
    TaskReports m_reports;
    std::uint64_t m_generation;
    CURLM* m_multi;
    std::atomic<bool> m_cancelled{false};
    bool m_committed = false;
    std::thread m_thread;
};

}  // namespace lanpo::download
