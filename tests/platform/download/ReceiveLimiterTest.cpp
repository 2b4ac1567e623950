// The receive-rate cap, driven by a simulated source on a simulated clock.

#include "platform/download/ReceiveLimiter.h"

#include <gtest/gtest.h>

namespace lanpo::download {
namespace {

using Clock = ReceiveLimiter::Clock;
using std::chrono::milliseconds;

constexpr auto kRun = std::chrono::seconds(10);

struct CapCase {
    const char* name;
    std::int64_t bytesPerSecond;
    std::int64_t bucketBytes;
    std::int64_t pieceBytes;  // what the source offers at once
};

class ReceiveLimiterTest : public ::testing::TestWithParam<CapCase> {};

// A source faster than any cap: offers its next piece as soon as the last one was taken.
TEST_P(ReceiveLimiterTest, HoldsAFastSourceToTheCap) {
    const CapCase& row = GetParam();
    const Clock::time_point start{};
    ReceiveLimiter limiter(row.bytesPerSecond, row.bucketBytes, start);
    std::int64_t taken = 0;
    for (auto now = start; now < start + kRun;) {
        if (limiter.admit(row.pieceBytes, now)) {
            taken += row.pieceBytes;
        } else {
            ASSERT_GT(limiter.resumeAt(), now);
            now = limiter.resumeAt();
        }
    }
    // Exactly the cap over the run, give or take the first bucket and the last piece.
    const std::int64_t atCap = row.bytesPerSecond * kRun.count();
    EXPECT_LE(taken, atCap + row.bucketBytes + row.pieceBytes);
    EXPECT_GE(taken, atCap - row.pieceBytes);
}

INSTANTIATE_TEST_SUITE_P(Table, ReceiveLimiterTest,
                         ::testing::Values(CapCase{"lowestLevel", 6 * 102400, 61440, 61440},
                                           CapCase{"highestLevel", 120 * 102400, 102400, 102400},
                                           CapCase{"smallPieces", 20 * 102400, 204800, 1024},
                                           CapCase{"piecesLargerThanTheBucket", 102400, 10240,
                                                   65536}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReceiveLimiter, NeverHoldsBackASourceSlowerThanTheCap) {
    const Clock::time_point start{};
    ReceiveLimiter limiter(60 * 102400, 61440, start);
    for (auto now = start; now < start + kRun; now += milliseconds(10)) {
        ASSERT_TRUE(limiter.admit(16384, now));  // 1.6 MB/s against a cap of 6 MB/s
    }
}

TEST(ReceiveLimiter, LetsAtMostOneBucketThroughAfterAPause) {
    constexpr std::int64_t kBucket = 10'000;
    const Clock::time_point start{};
    ReceiveLimiter limiter(100'000, kBucket, start);
    const auto later = start + std::chrono::seconds(5);
    std::int64_t taken = 0;
    while (limiter.admit(1'000, later)) taken += 1'000;
    EXPECT_LE(taken, kBucket + 1'000);
    EXPECT_GE(taken, kBucket);
}

}  // namespace
}  // namespace lanpo::download
