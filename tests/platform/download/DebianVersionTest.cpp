// Debian's version order, as a table; where dpkg is on the machine, each row is also asked
// of `dpkg --compare-versions`, so that the table cannot drift from what apt and dpkg do.

#include "platform/download/DebianVersion.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace lanpo::download {
namespace {

struct OrderCase {
    const char* name;
    const char* a;
    const char* b;
    int order;  // -1: a < b, 0: equal, 1: a > b
};

class DebianVersionOrderTest : public ::testing::TestWithParam<OrderCase> {};

bool dpkgSays(const char* a, const char* relation, const char* b) {
    const std::string command =
        std::string("dpkg --compare-versions '") + a + "' " + relation + " '" + b + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_P(DebianVersionOrderTest, OrdersAsDpkgDoes) {
    const OrderCase& row = GetParam();
    const auto a = parseDebianVersion(row.a);
    const auto b = parseDebianVersion(row.b);
    ASSERT_TRUE(a && b);
    const auto order = compareDebianVersions(*a, *b);
    EXPECT_EQ(order < 0 ? -1 : order > 0 ? 1 : 0, row.order);
    const auto reverse = compareDebianVersions(*b, *a);
    EXPECT_EQ(reverse < 0 ? -1 : reverse > 0 ? 1 : 0, -row.order);
    if (std::system("command -v dpkg >/dev/null 2>&1") == 0) {
        const char* relation = row.order < 0 ? "lt" : row.order > 0 ? "gt" : "eq";
        EXPECT_TRUE(dpkgSays(row.a, relation, row.b)) << "dpkg disagrees";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DebianVersionOrderTest,
    ::testing::Values(OrderCase{"same", "2.0.0.1", "2.0.0.1", 0},
                      OrderCase{"nextBuild", "2.0.0.2", "2.0.0.1", 1},
                      OrderCase{"lastYears", "1.9.8.7", "2.0.0.1", -1},
                      OrderCase{"numbersNotText", "2.0.0.10", "2.0.0.9", 1},
                      OrderCase{"leadingZeros", "2.0.01", "2.0.1", 0},
                      OrderCase{"moreParts", "2.0.0.1.1", "2.0.0.1", 1},
                      OrderCase{"epochWins", "1:1.0", "2.0.0.1", 1},
                      OrderCase{"zeroEpochIsNone", "0:2.0.0.1", "2.0.0.1", 0},
                      OrderCase{"tildeBeforeRelease", "2.0.0.2~rc1", "2.0.0.2", -1},
                      OrderCase{"tildeBeforeTilde", "2.0~~a", "2.0~", -1},
                      OrderCase{"revision", "2.0.0.1-2", "2.0.0.1-1", 1},
                      OrderCase{"noRevisionIsLowest", "2.0.0.1", "2.0.0.1-0", 0},
                      OrderCase{"lettersBeforeSigns", "1.0a", "1.0+", -1},
                      OrderCase{"letterAfterEnd", "1.0a", "1.0", 1},
                      OrderCase{"plusAfterEnd", "1.0+dfsg", "1.0", 1},
                      OrderCase{"dashInUpstream", "1.0-1-1", "1.0-2", 1},
                      OrderCase{"longNumbers", "1.99999999999999999999", "1.100000000000000000000",
                                -1}),
    [](const auto& info) { return std::string(info.param.name); });

struct ParseCase {
    const char* name;
    const char* text;
};

class DebianVersionRejectTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DebianVersionRejectTest, IsNoVersion) {
    EXPECT_FALSE(parseDebianVersion(GetParam().text).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Table, DebianVersionRejectTest,
    ::testing::Values(ParseCase{"empty", ""}, ParseCase{"epochOnly", "1:"},
                      ParseCase{"epochNotANumber", "a:1.0"}, ParseCase{"emptyEpoch", ":1.0"},
                      ParseCase{"startsWithALetter", "v2.0"}, ParseCase{"emptyRevision", "2.0-"},
                      ParseCase{"blank", "2.0 1"}, ParseCase{"underscore", "2.0_1"},
                      ParseCase{"revisionWithColon", "2.0-1:1"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lanpo::download
