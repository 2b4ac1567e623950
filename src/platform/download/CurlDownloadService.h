#pragma once
// The download component on libcurl. Each running transfer has a thread of its own (one
// curl multi handle on it, so that a cancel wakes it at once), and the component one for
// the desktop's proxy lookups and one that closes removed part files, both ended with it
// (ProxyLookup.h, FileReleaser.h). Every report reaches the DownloadParams callbacks on the
// user-interface thread through the poster, at most a handful per transfer and never one
// per piece of data.
//
// create, start, cancel and destroy are called on the user-interface thread; the counters
// (receivedBytes, currentSpeed, overallRate) may be read from any thread.

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "platform/DownloadService.h"
#include "platform/UiPoster.h"
#include "platform/download/DesktopProxies.h"
#include "platform/download/DownloadStatusCode.h"
#include "platform/download/FileReleaser.h"
#include "platform/download/PackageIdentity.h"
#include "platform/download/ProxyLookup.h"
#include "platform/download/RunningPackage.h"

namespace lanpo::download {

struct CurlDownloadOptions {
    // A transfer that receives nothing for this long has failed.
    std::chrono::milliseconds stallTimeout{std::chrono::seconds(30)};
    // Base64 Ed25519 key that the file's signature must verify against.
    std::string publicKey = build::kUpdatePublicKey;
    // A transfer that receives under trickleMinBytes of body in any trickleWindow has failed.
    std::chrono::milliseconds trickleWindow{std::chrono::seconds(60)};
    std::int64_t trickleMinBytes = 1024;
    // A body longer than this fails, declared or not: above any package this program will
    // ship, and far below what would fill the user's disk.
    std::int64_t maxBodyBytes = std::int64_t{512} * 1024 * 1024;
    // What a verified file must say it is before it takes the installer's name: this
    // program's package, newer than this build, for this machine. Nothing: any verified file
    // is kept (the transfer's own tests, whose files are no packages).
    std::optional<PackageIdentity> runningPackage = packageOfThisBuild(buildsPackageFormat());
    // The certificate authorities trusted over TLS (a PEM file) in place of the system's: the
    // tests' own authority. Empty, the system's trust store, in every build but the tests'
    // (DownloadModuleEntry.cpp).
    std::string authorityFile;
    // The proxies the desktop's settings name for an address; none: libcurl reads the
    // environment alone. A lookup that takes longer than the timeout (a PAC file that does
    // not come) is given up, and the transfer goes on as without the desktop's settings.
    ProxyLookup proxyLookup = desktopProxiesFor;
    std::chrono::milliseconds proxyLookupTimeout{std::chrono::seconds(10)};
};

class CurlDownloadService final : public DownloadService {
public:
    explicit CurlDownloadService(UiPoster postToUiThread, CurlDownloadOptions options = {});
    CurlDownloadService(const CurlDownloadService&) = delete;
    CurlDownloadService& operator=(const CurlDownloadService&) = delete;
    // Cancels every running transfer.
    ~CurlDownloadService() override;

    DownloadTask* create() override;
    void start(DownloadTask* task, const DownloadParams& params) override;
    void cancel(DownloadTask* task) override;
    std::int64_t receivedBytes(DownloadTask* task) override;
    std::int64_t currentSpeed(DownloadTask* task) override;
    std::int64_t overallRate() override;
    void destroy(DownloadTask* task) override;

private:
    class Task;
    static Task& taskOf(DownloadTask* task);
    void stopTransfer(Task& task);

    UiPoster m_post;
    CurlDownloadOptions m_options;
    // Before the tasks: they outlive every transfer that uses them.
    std::unique_ptr<ProxyLookups> m_proxyLookups;
    FileReleaser m_releaser;
    mutable std::mutex m_tasksMutex;  // guards the list, for overallRate from other threads
    std::vector<std::unique_ptr<Task>> m_tasks;
};

}  // namespace lanpo::download
