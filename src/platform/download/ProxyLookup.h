#pragma once
// A proxy lookup that may block (reading the desktop's settings, fetching a PAC file), held
// to a bound: a transfer never waits on it for longer than its timeout, nor past a cancel.

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lanpo::download {

// The proxies for an address, best first (desktopProxiesFor, or a test's stand-in).
using ProxyLookup = std::function<std::vector<std::string>(const std::string& url)>;

// Runs `lookup` for `url` on a thread of its own and waits for its answer, checking
// `cancelled` every tick. Nothing when it has not answered within `timeout` or the wait was
// cancelled: the lookup then finishes on its own thread, and its answer is dropped.
std::optional<std::vector<std::string>> awaitProxies(const ProxyLookup& lookup,
                                                     const std::string& url,
                                                     std::chrono::milliseconds timeout,
                                                     const std::atomic<bool>& cancelled);

}  // namespace lanpo::download
