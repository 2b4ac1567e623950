// initGlobals creates the download task and the parameter record and clears what a crashed
// download left; releaseGlobals frees what exists, and only that.

#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "shell/Globals.h"
#include "updater/UpdaterState.h"

namespace lanpo::test {
namespace {

using GlobalsTest = FakePlatformTest;

TEST_F(GlobalsTest, InitCreatesTheTaskAndTheRecordWithStartValues) {
    shell::initGlobals();
    ASSERT_NE(updater::g_downloader, nullptr);
    ASSERT_NE(updater::g_downloadParams, nullptr);
    EXPECT_EQ(updater::g_downloadParams->ftpUser, "anonymous");
    EXPECT_EQ(updater::g_downloadParams->ftpPassword.size(), 17u);
    EXPECT_EQ(shell::g_trayToggleState, 0);
    EXPECT_EQ(updater::g_downloadTotalSize, 0);
    EXPECT_TRUE(updater::g_installerPath.empty());
    EXPECT_TRUE(updater::g_updateUrl.empty());
    shell::releaseGlobals();
}

// A download that an earlier run left in the middle (a crash) leaves its part files beside
// the installer's place: the start removes them.
TEST_F(GlobalsTest, InitRemovesThePartFilesAnEarlierRunLeftOfTheUpdate) {
    shell::initGlobals();
    ASSERT_EQ(fake.leftPartFilesRemoved.size(), 1u);
    const std::string& target = fake.leftPartFilesRemoved[0];
    EXPECT_TRUE(target.starts_with("/home/user/Downloads/澜珀音乐盒_升级包")) << target;
    shell::releaseGlobals();
}

TEST_F(GlobalsTest, ReleaseFreesEverythingThatExists) {
    shell::initGlobals();
    updater::g_installerPath = "/home/user/Downloads/x.exe";
    updater::g_updateUrl = "http://host/download/x.exe";
    shell::releaseGlobals();
    EXPECT_EQ(fake.downloadService.log, (std::vector<std::string>{"create", "destroy"}));
    EXPECT_EQ(updater::g_downloader, nullptr);
    EXPECT_EQ(updater::g_downloadParams, nullptr);
    EXPECT_TRUE(updater::g_installerPath.empty());
    EXPECT_TRUE(updater::g_updateUrl.empty());
}

TEST_F(GlobalsTest, ReleaseWithNothingCreatedTouchesNothing) {
    shell::releaseGlobals();
    EXPECT_TRUE(fake.downloadService.log.empty());
}

TEST_F(GlobalsTest, EndingTheProgramTwiceReleasesOnce) {
    shell::initGlobals();
    fake.registerProgramEnd(&shell::releaseGlobals);
    fake.endProgram(0);
    fake.endProgram(0);
    EXPECT_EQ(fake.programEndRuns, 1);
    EXPECT_EQ(fake.downloadService.log, (std::vector<std::string>{"create", "destroy"}));
}

}  // namespace
}  // namespace lanpo::test
