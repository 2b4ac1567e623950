// Proxy lookups held to their bound: the answer when it comes in time, nothing when the
// lookup hangs past the timeout or the transfer is cancelled, and no answer from one that
// throws; one lookup thread at most, however often a hung lookup is retried; and an owner
// whose end waits a bounded time and leaves a hung lookup to itself. The hanging lookups
// wait on a promise that each test keeps at its end, so no thread outlives it blocked.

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
constexpr auto kShort = 50ms;

TEST(ProxyLookupTest, GivesTheAnswerOfTheLookup) {
    const std::atomic<bool> cancelled{false};
    // It answers with the address it was asked for, after a proxy.
    ProxyLookups lookups([](const std::string& url) {
        return Proxies{"http://proxy.example:3128", url};
    });
    EXPECT_EQ(lookups.await("http://lanpo.test/", kGenerous, cancelled),
              (Proxies{"http://proxy.example:3128", "http://lanpo.test/"}));
    // The thread of a lookup that has answered is no obstacle to the next one.
    EXPECT_EQ(lookups.await("http://lanpo.test/b", kGenerous, cancelled),
              (Proxies{"http://proxy.example:3128", "http://lanpo.test/b"}));
}

TEST(ProxyLookupTest, AThrowingLookupAnswersNothingUsable) {
    const std::atomic<bool> cancelled{false};
    ProxyLookups lookups([](const std::string&) -> Proxies { throw std::runtime_error("none"); });
    EXPECT_EQ(lookups.await("http://lanpo.test/", kGenerous, cancelled), Proxies{});
}

// A lookup that answers only when the test lets it, and counts how often it was started.
// Its state is shared with the lookups, which may outlive the test's own hold on it.
class HangingLookup {
public:
    ~HangingLookup() { release(); }
    ProxyLookup lookup() {
        return [state = m_state](const std::string&) {
            ++state->started;
            state->released.wait();
            return Proxies{"http://late.example:3128"};
        };
    }
    void release() {
        if (!m_state->done) m_state->release.set_value();
        m_state->done = true;
    }
    int started() const { return m_state->started; }
    // Whether every copy of the lookup is gone: the owner's and its thread's.
    bool allEnded() const { return m_state.use_count() == 1; }

private:
    struct State {
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        std::atomic<int> started{0};
        bool done = false;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

TEST(ProxyLookupTest, AHangingLookupIsGivenUpAtTheTimeout) {
    HangingLookup hanging;
    ProxyLookups lookups(hanging.lookup());
    const std::atomic<bool> cancelled{false};
    EXPECT_EQ(lookups.await("http://lanpo.test/", kShort, cancelled), std::nullopt);
    hanging.release();
}

TEST(ProxyLookupTest, ACancelEndsTheWaitWhenWoken) {
    HangingLookup hanging;
    ProxyLookups lookups(hanging.lookup());
    std::atomic<bool> cancelled{false};
    std::thread canceller([&] {
        cancelled = true;
        lookups.wake();
    });
    EXPECT_EQ(lookups.await("http://lanpo.test/", kGenerous, cancelled), std::nullopt);
    canceller.join();
    hanging.release();
}

// Each retry of an update asks again; a lookup that hangs is not started a second time
// beside it, and once it has come back the next request gets a lookup of its own.
TEST(ProxyLookupTest, RetriesDoNotPileUpHungLookups) {
    HangingLookup hanging;
    ProxyLookups lookups(hanging.lookup());
    const std::atomic<bool> cancelled{false};
    for (int retry = 0; retry < 3; ++retry) {
        EXPECT_EQ(lookups.await("http://lanpo.test/", kShort, cancelled), std::nullopt);
    }
    EXPECT_EQ(hanging.started(), 1);
    hanging.release();
    EXPECT_EQ(lookups.await("http://lanpo.test/", kGenerous, cancelled),
              Proxies{"http://late.example:3128"});
    EXPECT_EQ(hanging.started(), 2);
}

struct EndCase {
    const char* name;
    bool releasedBeforeEnd;
};

class ProxyLookupEnd : public ::testing::TestWithParam<EndCase> {};

// The owner's end joins a lookup that has come back, and leaves one that still hangs after
// its wait; that one finishes later on its own, touching nothing of the owner.
TEST_P(ProxyLookupEnd, EndsOrLeavesTheLookupWithinItsWait) {
    HangingLookup hanging;
    {
        // A lookup that has come back is always waited for; one that hangs, briefly.
        const std::chrono::milliseconds endWait = GetParam().releasedBeforeEnd ? kGenerous : kShort;
        ProxyLookups lookups(hanging.lookup(), endWait);
        const std::atomic<bool> cancelled{false};
        EXPECT_EQ(lookups.await("http://lanpo.test/", kShort, cancelled), std::nullopt);
        if (GetParam().releasedBeforeEnd) hanging.release();
    }
    if (GetParam().releasedBeforeEnd) {
        EXPECT_TRUE(hanging.allEnded()) << "the lookup's thread outlived its owner";
        return;
    }
    EXPECT_FALSE(hanging.allEnded());
}

INSTANTIATE_TEST_SUITE_P(Cases, ProxyLookupEnd,
                         ::testing::Values(EndCase{"answered", true}, EndCase{"hanging", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lanpo::download
