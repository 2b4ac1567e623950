// initGlobals creates the download task and the parameter record; releaseGlobals frees
// what exists, and only that.

#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "shell/Globals.h"
#include "updater/UpdaterState.h"

namespace lanpo::test {
namespace {

using GlobalsTest = FakePlatformTest;

TEST_F(GlobalsTest, InitCreatesTheTaskAndTheRecordWithStartValues) {
    initGlobals();
    ASSERT_NE(g_downloader, nullptr);
    ASSERT_NE(g_downloadParams, nullptr);
    EXPECT_EQ(g_downloadParams->ftpUser, "anonymous");
    EXPECT_EQ(g_downloadParams->ftpPassword.size(), 17u);
    EXPECT_EQ(g_trayToggleState, 0);
    EXPECT_EQ(g_downloadTotalSize, 0);
    EXPECT_TRUE(g_installerPath.empty());
    EXPECT_TRUE(g_updateUrl.empty());
    releaseGlobals();
}

TEST_F(GlobalsTest, ReleaseFreesEverythingThatExists) {
    initGlobals();
    g_installerPath = "/home/user/Downloads/x.exe";
    g_updateUrl = "http://host/download/x.exe";
    releaseGlobals();
    EXPECT_EQ(fake.downloadService.log, (std::vector<std::string>{"create", "destroy"}));
    EXPECT_EQ(g_downloader, nullptr);
    EXPECT_EQ(g_downloadParams, nullptr);
    EXPECT_TRUE(g_installerPath.empty());
    EXPECT_TRUE(g_updateUrl.empty());
}

TEST_F(GlobalsTest, ReleaseWithNothingCreatedTouchesNothing) {
    releaseGlobals();
    EXPECT_TRUE(fake.downloadService.log.empty());
}

TEST_F(GlobalsTest, EndingTheProgramTwiceReleasesOnce) {
    initGlobals();
    fake.registerProgramEnd(&releaseGlobals);
    fake.endProgram(0);
    fake.endProgram(0);
    EXPECT_EQ(fake.programEndRuns, 1);
    EXPECT_EQ(fake.downloadService.log, (std::vector<std::string>{"create", "destroy"}));
}

}  // namespace
}  // namespace lanpo::test
