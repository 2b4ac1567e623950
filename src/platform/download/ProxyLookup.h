#pragma once
// Proxy lookups that may block (reading the desktop's settings, fetching a PAC file), held
// to a bound: a transfer never waits on one for longer than its timeout, nor past a cancel,
// and a lookup that never returns costs one thread, owned, however often the user retries.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lanpo::download {

// The proxies for an address, best first (desktopProxiesFor, or a test's stand-in).
using ProxyLookup = std::function<std::vector<std::string>(const std::string& url)>;

// Runs `lookup` on a thread of its own, one lookup at a time. A lookup cannot be
// interrupted: one that outlives its waiter goes on alone, and the next waiter waits for it
// within its own timeout before it starts another, so hung lookups never pile up.
class ProxyLookups {
public:
    // How long the owner's end waits for a lookup still running: a normal one (a few tenths
    // of a second) ends in time, a hung one is left.
    static constexpr std::chrono::milliseconds kEndWait{500};

    explicit ProxyLookups(ProxyLookup lookup, std::chrono::milliseconds endWait = kEndWait);
    ProxyLookups(const ProxyLookups&) = delete;
    ProxyLookups& operator=(const ProxyLookups&) = delete;
    // Waits up to endWait for a running lookup and ends its thread; past that, leaves it to
    // finish alone: it touches nothing but its own share of the state, and its code stays
    // (the download module is never unloaded).
    ~ProxyLookups();

    // The lookup's answer for `url`; nothing when it did not come within `timeout` (counted
    // from this call, a wait for an earlier lookup included), when the lookup threw, or once
    // `cancelled` is set and wake() called.
    std::optional<std::vector<std::string>> await(const std::string& url,
                                                  std::chrono::milliseconds timeout,
                                                  const std::atomic<bool>& cancelled);
    // Has every waiter look at its cancel flag now.
    void wake();

private:
    struct Shared;

    ProxyLookup m_lookup;
    std::chrono::milliseconds m_endWait;
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;  // the latest lookup's; guarded by m_shared->mutex
};

}  // namespace lanpo::download
