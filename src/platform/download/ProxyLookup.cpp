#include "platform/download/ProxyLookup.h"

namespace lanpo::download {

namespace {

// One waiter's answer, which its lookup fills even after the waiter gave up.
struct Answer {
    bool ready = false;
    std::vector<std::string> proxies;
};

}  // namespace

// Shared by the owner and its lookup thread, which may outlive the owner.
struct ProxyLookups::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool busy = false;  // a lookup is running
};

ProxyLookups::ProxyLookups(ProxyLookup lookup, std::chrono::milliseconds endWait)
    : m_lookup(std::move(lookup)), m_endWait(endWait), m_shared(std::make_shared<Shared>()) {}

ProxyLookups::~ProxyLookups() {
    std::unique_lock lock(m_shared->mutex);
    m_shared->changed.wait_for(lock, m_endWait, [this] { return !m_shared->busy; });
    if (!m_thread.joinable()) return;
    // A thread that is no longer busy has only its return left.
    if (m_shared->busy) {
        m_thread.detach();
    } else {
        m_thread.join();
    }
}

std::optional<std::vector<std::string>> ProxyLookups::await(const std::string& url,
                                                            std::chrono::milliseconds timeout,
                                                            const std::atomic<bool>& cancelled) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto answer = std::make_shared<Answer>();
    std::unique_lock lock(m_shared->mutex);
    if (!m_shared->changed.wait_until(lock, deadline,
                                      [&] { return !m_shared->busy || cancelled; }) ||
        cancelled) {
        return std::nullopt;
    }
    if (m_thread.joinable()) m_thread.join();  // the last lookup's, which has only returned
    m_shared->busy = true;
    m_thread = std::thread([shared = m_shared, answer, lookup = m_lookup, url] {
        std::vector<std::string> proxies;
        try {
            proxies = lookup(url);
        } catch (...) {
            // No answer: the transfer goes on as without the desktop's settings.
        }
        const std::lock_guard lock(shared->mutex);
        answer->proxies = std::move(proxies);
        answer->ready = true;
        shared->busy = false;
        shared->changed.notify_all();
    });
    if (!m_shared->changed.wait_until(lock, deadline, [&] { return answer->ready || cancelled; }) ||
        cancelled) {
        return std::nullopt;
    }
    return std::move(answer->proxies);
}

void ProxyLookups::wake() {
    const std::lock_guard lock(m_shared->mutex);
    m_shared->changed.notify_all();
}

}  // namespace lanpo::download
