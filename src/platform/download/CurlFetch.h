#pragma once
// One HTTP, HTTPS or FTP fetch run to its end on the calling thread. It runs on a multi
// handle so that another thread can wake it at once to cancel it (curl_multi_wakeup), and it
// gives up when no data arrives for the stall timeout, or when the body trickles in: fewer
// than the trickle minimum within the last trickle window (see TrickleWatch).

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace lanpo::download {

struct FetchSettings {
    std::string url;  // percent-encoded
    std::string ftpUser;
    std::string ftpPassword;
    std::int64_t maxBytesPerSecond = 0;  // 0: no limit
    std::chrono::milliseconds stallTimeout{30000};
    // Fewer than trickleMinBytes of body in the last trickleWindow, once that long, fails.
    std::chrono::milliseconds trickleWindow{60000};
    std::int64_t trickleMinBytes = 1024;
    // A body that declares or reaches more than this fails; 0: no limit.
    std::int64_t maxBodyBytes = 0;
    // The certificate authorities trusted over TLS, as a PEM file; empty: the system's.
    std::string authorityFile;
    // The proxy the desktop's settings name for the address, in libcurl's terms ("" for
    // none); nothing: libcurl reads http_proxy, https_proxy, all_proxy and no_proxy itself.
    std::optional<std::string> proxy;
};

class FetchObserver {
public:
    virtual ~FetchObserver() = default;
    // The final response announced the length of its body.
    virtual void onLength(std::int64_t /*bytes*/) {}
    // A piece of the body. Returning false ends the fetch as failed.
    virtual bool onData(std::span<const char> data) = 0;
    // Called at least every 100 ms while the fetch runs, stalled or not.
    virtual void onTick(std::chrono::steady_clock::time_point /*now*/) {}
};

struct FetchResult {
    enum class Outcome { Complete, Failed, Cancelled };
    Outcome outcome;
    std::string detail;  // why it failed, for the status report
};

// `multi` has no other transfer on it; `cancelled` is checked whenever the fetch wakes.
FetchResult fetch(CURLM* multi, const std::atomic<bool>& cancelled, const FetchSettings& settings,
                  FetchObserver& observer);

}  // namespace lanpo::download
