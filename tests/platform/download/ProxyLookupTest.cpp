// A proxy lookup held to its bound: its answer when it comes in time, nothing when it hangs
// past the timeout or the transfer is cancelled, and no answer from one that throws. The
// hanging lookups wait on a promise that each test keeps at its end, so no thread outlives it
// blocked.

#include "platform/download/ProxyLookup.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <thread>

namespace lanpo::download {
namespace {

using namespace std::chrono_literals;
using Proxies = std::vector<std::string>;

// Far beyond any machine's scheduling delay: a test that passes never waits for it.
constexpr auto kGenerous = 60s;

TEST(ProxyLookupTest, GivesTheAnswerOfTheLookup) {
    const std::atomic<bool> cancelled{false};
    // It answers with the address it was asked for, after a proxy.
    const ProxyLookup lookup = [](const std::string& url) {
        return Proxies{"http://proxy.example:3128", url};
    };
    EXPECT_EQ(awaitProxies(lookup, "http://lanpo.test/", kGenerous, cancelled),
              (Proxies{"http://proxy.example:3128", "http://lanpo.test/"}));
}

TEST(ProxyLookupTest, AThrowingLookupAnswersNothingUsable) {
    const std::atomic<bool> cancelled{false};
    const ProxyLookup lookup = [](const std::string&) -> Proxies {
        throw std::runtime_error("no settings");
    };
    EXPECT_EQ(awaitProxies(lookup, "http://lanpo.test/", kGenerous, cancelled), Proxies{});
}

// A lookup that answers only when the test lets it.
class HangingLookup {
public:
    ~HangingLookup() { release(); }
    ProxyLookup lookup() {
        return [released = m_released](const std::string&) {
            released.wait();
            return Proxies{"http://too-late.example:3128"};
        };
    }
    void release() {
        if (!m_done) m_release.set_value();
        m_done = true;
    }

private:
    std::promise<void> m_release;
    std::shared_future<void> m_released = m_release.get_future().share();
    bool m_done = false;
};

TEST(ProxyLookupTest, AHangingLookupIsGivenUpAtTheTimeout) {
    HangingLookup hanging;
    const std::atomic<bool> cancelled{false};
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(awaitProxies(hanging.lookup(), "http://lanpo.test/", 50ms, cancelled), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - started, kGenerous);
}

TEST(ProxyLookupTest, ACancelEndsTheWait) {
    HangingLookup hanging;
    std::atomic<bool> cancelled{false};
    std::thread canceller([&] { cancelled = true; });
    EXPECT_EQ(awaitProxies(hanging.lookup(), "http://lanpo.test/", kGenerous, cancelled),
              std::nullopt);
    canceller.join();
}

}  // namespace
}  // namespace lanpo::download
