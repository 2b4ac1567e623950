// The start-up: exact order of operations and the virtual time at which each happens.

#include <gtest/gtest.h>

#include <algorithm>

#include "FakePlatform.h"
#include "shell/EventBindings.h"
#include "shell/Globals.h"
#include "shell/MainWindowEvents.h"
#include "shell/Program.h"
#include "shell/ShowSequence.h"

namespace lanpo::test {
namespace {

// Installs the shell's own MainWindowEvents and SplashWindowEvents in the fake, so runShowSequence
// drives the real handlers while the fake records every platform call as a string in fake.log.
class ShowSequenceTest : public FakePlatformTest {
protected:
    void SetUp() override {
        FakePlatformTest::SetUp();
        fake.setWindowEvents(WindowId::Main, &m_main);
        fake.setWindowEvents(WindowId::Splash, &m_splash);
    }

    // Keeps only the setOpacity entries of the log, in the order they were made.
    std::vector<std::string> fadeOpacities() const {
        std::vector<std::string> values;
        for (const std::string& entry : fake.log) {
            if (entry.starts_with("setOpacity(")) values.push_back(entry);
        }
        return values;
    }

    shell::MainWindowEvents m_main;
    shell::SplashWindowEvents m_splash;
};

TEST_F(ShowSequenceTest, RunsEveryStepInOrder) {
    fake.loaded.insert(WindowId::Main);  // the created event runs while MainWindow loads
    shell::runShowSequence();

    // Everything before the fade: the tray icon and the window style are set, then the splash is
    // loaded, shaped at 538x331, held for 3000 ms and destroyed before MainWindow loads.
    std::vector<std::string> expected = {
        "setTrayIcon(MainWindow, program icon, 中国首款320kbps高音质在线试听音乐盒)",
        "windowStyle(1)",
        "setWindowStyle(1, 524288)",
        "loadWindow(SplashWindow, none, modeless)",
        "createRoundRectRegion(0, 0, 538, 331, 11, 11)",
        "setWindowRegion(SplashWindow, redraw)",
        "wait(3000)",
        "destroyWindow(SplashWindow)",
        "loadWindow(MainWindow, none, modeless)",
    };
    // Alpha runs 1, 4, …, 253, which is (253 − 1) / 3 + 1 = 85 steps. Each step sets the opacity,
    // shows the window and waits 2 ms.
    for (int alpha = 1; alpha <= 253; alpha += 3) {
        expected.push_back("setOpacity(" + std::to_string(alpha) + ")");
        expected.push_back("setVisible(MainWindow, true)");
        expected.push_back("wait(2)");
    }
    // After the fade: a 1000 ms wait, then full opacity, the 536x370 shape, and the two title-bar
    // pictures drawn on 画板 at x 465 and 490. Last, the canvas is captured and set as its own
    // background.
    const std::vector<std::string> tail = {
        "wait(1000)",
        "setOpacity(255)",
        "setVisible(MainWindow, true)",
        "createRoundRectRegion(0, 0, 536, 370, 11, 11)",
        "setWindowRegion(MainWindow, redraw)",
        "pictureFromAsset(minimise picture)",
        "drawPicture(画板, 465, 0, 16711935)",
        "releasePicture",
        "pictureFromAsset(close picture)",
        "drawPicture(画板, 490, 0, 16711935)",
        "releasePicture",
        "captureCanvas(画板)",
        "setCanvasBackground(画板, capture of 画板)",
    };
    expected.insert(expected.end(), tail.begin(), tail.end());
    // The whole log is compared, so any extra, missing or reordered platform call fails.
    EXPECT_EQ(fake.log, expected);
}

TEST_F(ShowSequenceTest, FadeHas85StepsFrom1To253ThenOpaqueAfterASecond) {
    fake.loaded.insert(WindowId::Main);
    shell::runShowSequence();
    const std::vector<std::string> opacities = fadeOpacities();
    // 86 entries are the 85 fade steps plus the final 255, so index 84 is the last fade step.
    ASSERT_EQ(opacities.size(), 86u);
    EXPECT_EQ(opacities.front(), "setOpacity(1)");
    EXPECT_EQ(opacities[84], "setOpacity(253)");
    EXPECT_EQ(opacities.back(), "setOpacity(255)");
    // 3000 ms splash + 85 x 2 ms fade + 1000 ms before full opacity.
    EXPECT_EQ(fake.now, 4170);
}

TEST_F(ShowSequenceTest, SplashIsTheOnlyWindowShownUntilTheFade) {
    fake.loaded.insert(WindowId::Main);
    bool mainShownDuringSplash = false;
    // Record what is visible at the moment the splash wait runs.
    struct Spy : shell::SplashWindowEvents {
        FakePlatform* fake;
        bool* mainShown;
        // Runs the shell's own created handler first so the splash behaves as usual, then records
        // whether MainWindow is visible at that point; fake and mainShown are set before the
        // sequence runs.
        void onCreated() override {
            shell::SplashWindowEvents::onCreated();
            *mainShown = fake->isVisible(WindowId::Main);
        }
    } spy;
    spy.fake = &fake;
    spy.mainShown = &mainShownDuringSplash;
    fake.setWindowEvents(WindowId::Splash, &spy);
    shell::runShowSequence();
    EXPECT_FALSE(mainShownDuringSplash);
    // Opacity 255 shows the fade ran to its end after the splash, and the splash is no longer
    // loaded.
    EXPECT_EQ(fake.opacity[WindowId::Main], 255);
    EXPECT_FALSE(fake.isLoaded(WindowId::Splash));
}

TEST_F(ShowSequenceTest, ResetsTheTrayToggleState) {
    fake.loaded.insert(WindowId::Main);
    // Starting from 1 makes the sequence's reset to 0 visible.
    shell::g_trayToggleState = 1;
    shell::runShowSequence();
    EXPECT_EQ(shell::g_trayToggleState, 0);
}

TEST_F(ShowSequenceTest, EntryRoutineSetsUpLoadsRunsAndEnds) {
    shell::runProgram();
    // Gives the position of the first log entry equal to `entry`, so the checks below compare the
    // order in which registration, loading, the event loop and the end happened.
    const auto at = [&](const std::string& entry) {
        return std::find(fake.log.begin(), fake.log.end(), entry) - fake.log.begin();
    };
    EXPECT_LT(at("registerProgramEnd"), at("loadWindow(MainWindow, none, modeless)"));
    EXPECT_LT(at("setCanvasBackground(画板, capture of 画板)"), at("runEventLoop"));
    EXPECT_LT(at("runEventLoop"), at("endProgram(0)"));
    EXPECT_EQ(fake.exitCode, 0);
    EXPECT_EQ(fake.programEndRuns, 1);
    EXPECT_EQ(fake.downloadService.live.size(), 0u) << "releaseGlobals destroyed the task";
}

}  // namespace
}  // namespace lanpo::test
