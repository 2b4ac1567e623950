// The trickle rule on virtual time: a transfer sampled every 100 ms, as the fetch loop does,
// with the body arriving in given lumps; no test waits for the clock.

#include "platform/download/TrickleWatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace lanpo::download {
namespace {

using namespace std::chrono_literals;

constexpr auto kWindow = 60s;
constexpr std::int64_t kMinBytes = 1024;
constexpr int kTickMs = 100;
constexpr int kNever = -1;

// A stretch of the transfer: `bytes` of body every `everyMs` (counted from the phase's
// start) for `durationMs`, or, when `paused`, the rate cap holding it for that long.
struct Phase {
    int durationMs;
    int everyMs = 0;  // 0: nothing arrives
    std::int64_t bytes = 0;
    bool paused = false;
};

std::vector<Phase> repeated(int times, const std::vector<Phase>& phases) {
    std::vector<Phase> all;
    for (int i = 0; i < times; ++i) all.insert(all.end(), phases.begin(), phases.end());
    return all;
}

struct TrickleCase {
    const char* name;
    std::vector<Phase> phases;
    int tripsAtMs;  // since the start, on the wall clock; kNever
};

void PrintTo(const TrickleCase& row, std::ostream* out) { *out << row.name; }

// Feeds the watch at every tick and returns the first tick at which it says "trickling".
int firstTripMs(const std::vector<Phase>& phases) {
    const auto start = TrickleWatch::Clock::time_point{} + 1h;
    TrickleWatch watch(kWindow, kMinBytes, start);
    int ms = 0;
    std::int64_t bytes = 0;
    for (const Phase& phase : phases) {
        if (phase.paused) watch.pause(start + std::chrono::milliseconds(ms));
        for (int local = kTickMs; local <= phase.durationMs; local += kTickMs) {
            ms += kTickMs;
            if (!phase.paused && phase.everyMs > 0 && local % phase.everyMs == 0) {
                bytes += phase.bytes;
            }
            if (watch.trickling(start + std::chrono::milliseconds(ms), bytes)) return ms;
        }
        if (phase.paused) watch.resume(start + std::chrono::milliseconds(ms));
    }
    return kNever;
}

class TrickleWatchTest : public ::testing::TestWithParam<TrickleCase> {};

TEST_P(TrickleWatchTest, TripsOnceAWindowHasTooLittle) {
    EXPECT_EQ(firstTripMs(GetParam().phases), GetParam().tripsAtMs);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TrickleWatchTest,
    ::testing::Values(
        // 100 KiB/s for five minutes.
        TrickleCase{"steadyFast", {{300'000, kTickMs, 10 * 1024}}, kNever},
        // Just over the threshold: 18 bytes a second.
        TrickleCase{"steadySlowButEnough", {{300'000, 1000, 18}}, kNever},
        // One byte every 20 s: the no-data rule never fires, this one does.
        TrickleCase{"trickle", {{300'000, 20'000, 1}}, 60'000},
        TrickleCase{"nothingAtAll", {{300'000}}, 60'000},
        TrickleCase{"beforeTheFirstFullWindow", {{59'900, 20'000, 1}}, kNever},
        TrickleCase{"beforeTheFirstFullWindowNothing", {{59'900}}, kNever},
        // 1024 bytes in every window, in eight lumps: exactly the threshold.
        TrickleCase{"exactlyTheThreshold", {{300'000, 7'500, 128}}, kNever},
        TrickleCase{"oneLumpOfTheThresholdPerWindow", {{300'000, 60'000, 1024}}, kNever},
        TrickleCase{"justUnderTheThreshold", {{300'000, 7'500, 127}}, 60'000},
        TrickleCase{"oneLumpJustUnderTheThreshold", {{300'000, 60'000, 1023}}, 60'000},
        // Fast for 100 s, then a byte every 20 s: one window after it slowed, not before.
        TrickleCase{
            "fastThenTrickle", {{100'000, kTickMs, 10 * 1024}, {200'000, 20'000, 1}}, 160'000},
        TrickleCase{"fastThenNothing", {{100'000, kTickMs, 10 * 1024}, {200'000}}, 160'000},
        // A slow start is forgiven once the body picks up within the first window.
        TrickleCase{"slowStartThenFast", {{50'000, 20'000, 1}, {250'000, kTickMs, 1024}}, kNever},
        // Fast, a trickle for most of a window, fast again.
        TrickleCase{
            "briefTrickle",
            {{100'000, kTickMs, 10 * 1024}, {59'900, 20'000, 1}, {100'000, kTickMs, 10 * 1024}},
            kNever},
        // Time held by the rate cap is no part of any window: 30 s of nothing, held for
        // 100 s, then nothing again trips when the transfer has run 60 s of its own.
        TrickleCase{"pausedTimeIsNotCounted", {{30'000}, {100'000, 0, 0, true}, {29'900}}, kNever},
        TrickleCase{"pausedTimeIsNotCountedThenTrips",
                    {{30'000}, {100'000, 0, 0, true}, {40'000}},
                    160'000},
        // A cap far below the threshold's rate (about 10 bytes a second on the wall clock,
        // 600 in a minute): the transfer gets 100 bytes in each tick it is let go, and is held
        // for 10 s after each; over two hours, it runs for 70 s of its own.
        TrickleCase{"heldByTheCapBelowTheThreshold",
                    repeated(700, {{kTickMs, kTickMs, 100}, {10'000, 0, 0, true}}), kNever}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrickleWatch, NeverTripsWhilePaused) {
    const auto start = TrickleWatch::Clock::time_point{} + 1h;
    TrickleWatch watch(kWindow, kMinBytes, start);
    EXPECT_FALSE(watch.trickling(start + 30s, 0));
    watch.pause(start + 30s);
    watch.pause(start + 40s);  // a second pause changes nothing
    EXPECT_FALSE(watch.trickling(start + 200s, 0));
    watch.resume(start + 200s);
    watch.resume(start + 300s);  // nor does a second resume
    EXPECT_FALSE(watch.trickling(start + 229'900ms, 0));
    EXPECT_TRUE(watch.trickling(start + 230s, 0));
}

TEST(TrickleWatch, AZeroWindowOrMinimumTurnsTheRuleOff) {
    const auto start = TrickleWatch::Clock::time_point{} + 1h;
    TrickleWatch noWindow(0s, kMinBytes, start);
    TrickleWatch noMinimum(kWindow, 0, start);
    EXPECT_FALSE(noWindow.trickling(start + 1h, 0));
    EXPECT_FALSE(noMinimum.trickling(start + 1h, 0));
}

}  // namespace
}  // namespace lanpo::download
