// The current speed from a byte count sampled at given moments: time is handed in, so no
// test waits for it.

#include "platform/download/RateMeter.h"

#include <gtest/gtest.h>

#include <vector>

namespace lanpo::download {
namespace {

// A stretch of the transfer: samples every `stepMs` for `durationMs` at a steady rate.
struct Phase {
    // A phase gives durationMs / stepMs samples. For example, 3000 / 100 gives 30. Any remainder
    // below one step is dropped.
    int durationMs;
    int stepMs;
    std::int64_t bytesPerSecond;
};

struct RateCase {
    const char* name;
    std::vector<Phase> phases;
    // The answer may miss this by 1% plus one byte per second. See the tolerance below.
    std::int64_t expected;
};

class RateMeterTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(RateMeterTest, MeasuresAboutTheLastSecond) {
    // A fixed start one hour past the clock's epoch is used, not the real time, so every run sees
    // the same timestamps.
    const auto start = RateMeter::Clock::time_point{} + std::chrono::hours(1);
    RateMeter meter;
    meter.reset(start);
    std::chrono::milliseconds elapsed{0};
    std::int64_t bytes = 0;
    // Only the answer to the last sample is checked. The earlier ones are overwritten.
    std::int64_t rate = -1;
    for (const Phase& phase : GetParam().phases) {
        for (int ms = phase.stepMs; ms <= phase.durationMs; ms += phase.stepMs) {
            elapsed += std::chrono::milliseconds(phase.stepMs);
            // Bytes per step use integer division. For example, 100'000 * 100 / 1000 gives 10'000
            // per 100 ms step, and 100'000 * 1 / 1000 gives 100 per millisecond.
            bytes += phase.bytesPerSecond * phase.stepMs / 1000;
            rate = meter.sample(start + elapsed, bytes);
        }
    }
    // For example, 100'000 expected allows ±1001, and 0 expected allows ±1.
    EXPECT_NEAR(static_cast<double>(rate), static_cast<double>(GetParam().expected),
                GetParam().expected / 100.0 + 1);
}

// The expected values follow from the last second. For example, in halfTheWindowStalled 0.5 s of
// 100'000 B/s then 0.5 s of nothing gives 50'000, and in speedsUp only the 200'000 B/s phase is
// left in it.
INSTANTIATE_TEST_SUITE_P(
    Table, RateMeterTest,
    ::testing::Values(RateCase{"steady", {{3000, 100, 100'000}}, 100'000},
                      RateCase{"youngerThanTheWindow", {{300, 100, 100'000}}, 100'000},
                      RateCase{"speedsUp", {{2000, 100, 10'000}, {1000, 100, 200'000}}, 200'000},
                      RateCase{
                          "halfTheWindowStalled", {{2000, 100, 100'000}, {500, 100, 0}}, 50'000},
                      RateCase{"stalledForOverASecond", {{2000, 100, 100'000}, {1200, 100, 0}}, 0},
                      RateCase{"sampledEveryMillisecond", {{2000, 1, 100'000}}, 100'000},
                      RateCase{"sampledRarely", {{6000, 2000, 100'000}}, 100'000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RateMeter, IsZeroBeforeAnyTimeHasPassed) {
    const auto now = RateMeter::Clock::now();
    RateMeter meter;
    meter.reset(now);
    // Sampling at the reset instant must give 0 even with 1000 bytes counted.
    EXPECT_EQ(meter.sample(now, 1000), 0);
}

}  // namespace
}  // namespace lanpo::download
