// A page whose process ends is loaded again at once, unless its process ends in a loop: the
// third end within a minute.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/qt/browser/CrashLoop.h"

namespace lanpo::qt::browser {
namespace {

// One sequence of process ends at millisecond times, with the verdict expected from each call of
// ended, in turn.
struct Case {
    const char* what;
    std::vector<std::int64_t> endsMs;
    std::vector<bool> loop;
};

// Prints the label, so gtest names a failing case by it.
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.what; }

class CrashLoopTest : public testing::TestWithParam<Case> {};

TEST_P(CrashLoopTest, TheThirdEndWithinAMinuteIsALoop) {
    // A fresh CrashLoop for each case, so no end carries over between cases. For example, ends at
    // 0, 20000 and 59999 put the third 59999 ms after the first and make it a loop. Ends at 0,
    // 30000 and 60000 span a full 60000 ms and do not.
    CrashLoop crashLoop;
    std::vector<bool> loop;
    for (const std::int64_t at : GetParam().endsMs) loop.push_back(crashLoop.ended(at));
    EXPECT_EQ(loop, GetParam().loop);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, CrashLoopTest,
    testing::Values(Case{"one end", {1000}, {false}},
                    Case{"two ends in a second", {1000, 2000}, {false, false}},
                    Case{"three within a minute", {0, 20000, 59999}, {false, false, true}},
                    Case{"three over more than a minute", {0, 30000, 60000}, {false, false, false}},
                    Case{"a loop goes on while the ends keep coming",
                         {0, 1000, 2000, 3000},
                         {false, false, true, true}},
                    Case{"ends an hour apart never loop",
                         {0, 3600000, 7200000, 10800000},
                         {false, false, false, false}},
                    Case{"a quiet minute ends the loop",
                         {0, 1000, 2000, 70000, 71000},
                         {false, false, true, false, false}}));

}  // namespace
}  // namespace lanpo::qt::browser
