// A page that fails to load is tried again after growing waits.

#include <gtest/gtest.h>

#include <vector>

#include "platform/qt/browser/RetrySchedule.h"

namespace lanpo::qt::browser {
namespace {

TEST(RetrySchedule, WaitsGrowFromFiveToSixtySecondsAndStartOverAfterASuccess) {
    RetrySchedule schedule;
    std::vector<int> waits;
    for (int i = 0; i < 7; ++i) waits.push_back(schedule.nextDelaySeconds());
    EXPECT_EQ(waits, (std::vector<int>{5, 10, 20, 40, 60, 60, 60}));
    schedule.reset();
    EXPECT_EQ(schedule.nextDelaySeconds(), 5);
    EXPECT_EQ(schedule.nextDelaySeconds(), 10);
}

}  // namespace
}  // namespace lanpo::qt::browser
