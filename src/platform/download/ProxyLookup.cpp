#include "platform/download/ProxyLookup.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace lanpo::download {

namespace {

constexpr std::chrono::milliseconds kTick{100};

// Shared by the waiting transfer and the lookup's thread, which may outlive the wait.
struct Answer {
    std::mutex mutex;
    std::condition_variable ready;
    std::optional<std::vector<std::string>> proxies;
};

}  // namespace

std::optional<std::vector<std::string>> awaitProxies(const ProxyLookup& lookup,
                                                     const std::string& url,
                                                     std::chrono::milliseconds timeout,
                                                     const std::atomic<bool>& cancelled) {
    auto answer = std::make_shared<Answer>();
    // Detached: a lookup cannot be interrupted, and nothing waits for one that hangs. The
    // download module is never unloaded, so its code stays while the thread runs.
    std::thread([answer, lookup, url] {
        std::vector<std::string> proxies;
        try {
            proxies = lookup(url);
        } catch (...) {
            // No answer: the transfer goes on as without the desktop's settings.
        }
        const std::lock_guard lock(answer->mutex);
        answer->proxies = std::move(proxies);
        answer->ready.notify_all();
    }).detach();

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(answer->mutex);
    while (!answer->proxies && !cancelled) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) break;
        answer->ready.wait_for(
            lock, std::min<std::chrono::steady_clock::duration>(kTick, deadline - now));
    }
    if (cancelled) return std::nullopt;
    return answer->proxies;
}

}  // namespace lanpo::download
