// The part files of a download are told from everything else in the folder by their name
// alone: "<target>.XXXXXX.part", six letters or digits.

#include <gtest/gtest.h>

#include <ostream>

#include "platform/PartFileName.h"

namespace lanpo {
namespace {

struct Case {
    const char* name;
    bool ours;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class PartFileNameTest : public testing::TestWithParam<Case> {};

TEST_P(PartFileNameTest, OnlyTheTargetsOwnPartFiles) {
    EXPECT_EQ(isPartFileOf(GetParam().name, "澜珀音乐盒_升级包_amd64.deb"), GetParam().ours);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PartFileNameTest,
    testing::Values(Case{"澜珀音乐盒_升级包_amd64.deb.a1B2c3.part", true},
                    Case{"澜珀音乐盒_升级包_amd64.deb.XXXXXX.part", true},
                    Case{"澜珀音乐盒_升级包_amd64.deb", false},
                    Case{"澜珀音乐盒_升级包_amd64.deb.part", false},
                    Case{"澜珀音乐盒_升级包_amd64.deb.a1B2c.part", false},
                    Case{"澜珀音乐盒_升级包_amd64.deb.a1B2c3d.part", false},
                    Case{"澜珀音乐盒_升级包_amd64.deb.a1-2c3.part", false},
                    Case{"澜珀音乐盒_升级包_amd64.deb.a1B2c3.part.txt", false},
                    Case{"澜珀音乐盒_升级包_arm64.deb.a1B2c3.part", false},
                    // A page's download in the same folder, and another program's.
                    Case{"song.mp3.part", false}, Case{"setup.exe.a1B2c3.part", false}));

TEST(PartFileNameTest, AnEmptyTargetHasNone) { EXPECT_FALSE(isPartFileOf(".a1B2c3.part", "")); }

}  // namespace
}  // namespace lanpo
