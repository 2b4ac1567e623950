// The updater's statistics texts, bar position and installer path.

#include "updater/DownloadStats.h"

#include <gtest/gtest.h>

namespace lanpo::updater {
namespace {

// One row of the decimal-text table: the same double is fed to numberText and to numberText2, and
// the rows show that numberText2 keeps at most two decimals, e.g. 12.345 gives "12.345" and
// "12.35", while both drop trailing zeros and a bare point.
struct NumberCase {
    double value;
    const char* plain;    // numberText
    const char* rounded;  // numberText2
};

class NumberTextTest : public ::testing::TestWithParam<NumberCase> {};

// Both functions are checked against one row, so a single table records how their outputs differ
// for every value.
TEST_P(NumberTextTest, WritesPlainDecimals) {
    EXPECT_EQ(numberText(GetParam().value), GetParam().plain);
    EXPECT_EQ(numberText2(GetParam().value), GetParam().rounded);
}

// Sign cases: -0.0 and -0.001 both give "0" from numberText2, so a value that rounds to zero shows
// no minus sign, while -1.005 gives "-1.01" because the half is rounded away from zero. The last
// row shows the two functions side by side: numberText writes every digit the double needs
// (0.30000000000000004), while numberText2 stops at two decimals.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberTextTest,
    ::testing::Values(NumberCase{0.5, "0.5", "0.5"}, NumberCase{12.25, "12.25", "12.25"},
                      NumberCase{7, "7", "7"}, NumberCase{100, "100", "100"},
                      NumberCase{0, "0", "0"}, NumberCase{-0.0, "0", "0"},
                      NumberCase{45.6, "45.6", "45.6"},
                      // halves as written, although the doubles lie just below them
                      NumberCase{12.345, "12.345", "12.35"}, NumberCase{1.005, "1.005", "1.01"},
                      NumberCase{2.675, "2.675", "2.68"}, NumberCase{0.005, "0.005", "0.01"},
                      NumberCase{12.346, "12.346", "12.35"}, NumberCase{12.344, "12.344", "12.34"},
                      // carries through the point
                      NumberCase{0.995, "0.995", "1"}, NumberCase{9.995, "9.995", "10"},
                      NumberCase{99.999, "99.999", "100"}, NumberCase{0.004, "0.004", "0"},
                      NumberCase{1.1, "1.1", "1.1"}, NumberCase{-1.005, "-1.005", "-1.01"},
                      NumberCase{-0.001, "-0.001", "0"},
                      // no exponent, however large or small
                      NumberCase{1e21, "1000000000000000000000", "1000000000000000000000"},
                      NumberCase{1e-7, "0.0000001", "0"},
                      NumberCase{0.1 + 0.2, "0.30000000000000004", "0.3"}));

// The text is computed when the suite is instantiated, so the test body only compares two strings;
// `name` becomes the test's own name through the lambda at the end of the instantiation.
struct TextCase {
    const char* name;
    std::string text;
    std::string expected;
};

class StatisticsTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(StatisticsTextTest, MatchesTheWorkedValue) {
    EXPECT_EQ(GetParam().text, GetParam().expected);
}

// kMiB is std::int64_t, so 3 * 1024 * kMiB is multiplied in 64 bits. Written with int literals
// alone, 3 * 1024 * 1048576 = 3221225472 would overflow int.
constexpr std::int64_t kMiB = 1048576;

// Worked values. percentText takes the bar position in tenths of a percent: 456 gives 45.6 and 990
// gives 99. progressText divides bytes by 1048576 and rounds to two decimals: 1'234'567 gives
// 1.177… and so "1.18M", and 7'654'321 gives 7.2997… and so "7.3M". speedText divides by 1024 and
// drops the fraction, so 1'023 gives 0KB and its text ends in a blank. totalTimeText takes
// milliseconds: 12'346 gives 12.35 seconds. fileSizeText of 1'000'000 gives 0.9537… and so
// "0.95M".
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, StatisticsTextTest,
    ::testing::Values(
        TextCase{"halfOfTotal", percentText(barPosition(1'500'000, 3'000'000)), "已下载:50%"},
        TextCase{"bar456", percentText(456), "已下载:45.6%"},
        TextCase{"bar990", percentText(990), "已下载:99%"},
        TextCase{"progress", progressText(1'572'864, 5'242'880), "进度：1.5M/5M"},
        TextCase{"progressBeyond4GiB", progressText(3 * 1024 * kMiB, 5 * 1024 * kMiB),
                 "进度：3072M/5120M"},
        TextCase{"progressRounded", progressText(1'234'567, 7'654'321), "进度：1.18M/7.3M"},
        TextCase{"speedUnderAKilobyte", speedText(1'023), "速度：0KB/秒 "},
        TextCase{"speed2KB", speedText(2'048), "速度：2KB/秒 "},
        TextCase{"speedNone", speedText(0), "速度：0KB/秒 "},
        TextCase{"totalTime", totalTimeText(12'346), "总耗时:12.35秒"},
        TextCase{"totalTimeWhole", totalTimeText(3'000), "总耗时:3秒"},
        TextCase{"fileSize", fileSizeText(5'242'880), "文件大小:5M"},
        TextCase{"fileSizeRounded", fileSizeText(1'000'000), "文件大小:0.95M"}),
    [](const auto& info) { return std::string(info.param.name); });

// position is received * 1000 / total, rounded down, so 2 of 3 gives 666, not 667.
struct BarCase {
    std::int64_t received;
    std::int64_t total;
    int position;
};

class BarPositionTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(BarPositionTest, CountsTenthsOfAPercentRoundedDown) {
    EXPECT_EQ(barPosition(GetParam().received, GetParam().total), GetParam().position);
}

// The two GiB rows need received * 1000 kept in 64 bits (4 GiB * 1000 is about 4.3e12). One byte
// short of 5 GiB still stays at 999 and does not reach 1000, and 4 of 5 GiB gives exactly 800.
INSTANTIATE_TEST_SUITE_P(Table, BarPositionTest,
                         ::testing::Values(BarCase{0, 3'000'000, 0},
                                           BarCase{1'500'000, 3'000'000, 500}, BarCase{2, 3, 666},
                                           BarCase{990, 1000, 990}, BarCase{991, 1000, 991},
                                           BarCase{1000, 1000, 1000},
                                           BarCase{5 * 1024 * kMiB - 1, 5 * 1024 * kMiB, 999},
                                           BarCase{4 * 1024 * kMiB, 5 * 1024 * kMiB, 800}));

// `rate` is in bytes per second, and `text` is std::nullopt where remainingTimeText gives no
// estimate at all.
struct RemainingCase {
    const char* name;
    std::int64_t total;
    std::int64_t received;
    std::int64_t rate;
    std::optional<std::string> text;
};

class RemainingTimeTest : public ::testing::TestWithParam<RemainingCase> {};

TEST_P(RemainingTimeTest, RoundsDownAndShowsNothingWithoutAnEstimate) {
    const RemainingCase& row = GetParam();
    EXPECT_EQ(remainingTimeText(row.total, row.received, row.rate), row.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RemainingTimeTest,
    ::testing::Values(
        RemainingCase{"sixSecondsLeft", 10'000'000, 4'000'000, 1'000'000, "剩余时间:6秒"},
        RemainingCase{"roundedDown", 10'000'000, 4'000'000, 999'999, "剩余时间:6秒"},
        RemainingCase{"underASecond", 10'000'000, 9'500'000, 1'000'000, std::nullopt},
        RemainingCase{"rateZero", 10'000'000, 0, 0, std::nullopt},
        RemainingCase{"beyond4GiB", 6 * 1024 * kMiB, 0, kMiB, "剩余时间:6144秒"},
        RemainingCase{"moreReceivedThanAnnounced", 1'000, 1'500, 1'000, "剩余时间:-1秒"}),
    [](const auto& info) { return std::string(info.param.name); });

struct PathCase {
    const char* name;
    const char* folder;
    const char* path;
};

class InstallerPathTest : public ::testing::TestWithParam<PathCase> {};

// Every row uses the same URL, and the part after its last "/" is the file name that may be
// appended.
TEST_P(InstallerPathTest, AppendsTheFileNameToAFolder) {
    EXPECT_EQ(installerPathFor(GetParam().folder,
                               "http://127.0.0.1:18080/download/澜珀音乐盒_升级包.exe"),
              GetParam().path);
}

// The rule the rows pin down: if the folder's last piece, after its final "/" or "\", contains a
// dot, the folder is taken as the whole path. Otherwise the file name is appended directly, with
// no separator added, as "/home/lan.w/Downloads" shows. An empty folder gives the bare file name.
INSTANTIATE_TEST_SUITE_P(
    Table, InstallerPathTest,
    ::testing::Values(PathCase{"windowsFolder", "C:\\Users\\lan\\Downloads\\",
                               "C:\\Users\\lan\\Downloads\\澜珀音乐盒_升级包.exe"},
                      PathCase{"linuxFolder", "/home/lan/Downloads/",
                               "/home/lan/Downloads/澜珀音乐盒_升级包.exe"},
                      PathCase{"folderWithADot", "/home/lan/my.files/",
                               "/home/lan/my.files/澜珀音乐盒_升级包.exe"},
                      PathCase{"windowsFolderWithADot", "C:\\my.files\\",
                               "C:\\my.files\\澜珀音乐盒_升级包.exe"},
                      PathCase{"pathNamingAFile", "/home/lan/setup.exe", "/home/lan/setup.exe"},
                      PathCase{"windowsPathNamingAFile", "C:\\Users\\lan\\setup.exe",
                               "C:\\Users\\lan\\setup.exe"},
                      PathCase{"dotBeforeTheLastPiece", "/home/lan.w/Downloads",
                               "/home/lan.w/Downloads澜珀音乐盒_升级包.exe"},
                      PathCase{"emptyAnswer", "", "澜珀音乐盒_升级包.exe"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lanpo::updater
