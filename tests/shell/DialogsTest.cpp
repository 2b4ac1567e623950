// The exit confirmation and the about window: their shapes, how each way of closing them
// leaves the rest of the program, and the exit sequence behind the OK button.

#include <gtest/gtest.h>

#include <algorithm>

#include "FakePlatform.h"
#include "chrome/TitleBar.h"
#include "shell/DialogEvents.h"
#include "shell/Globals.h"
#include "updater/UpdaterState.h"

namespace lanpo::test {
namespace {

class DialogsTest : public FakePlatformTest {
protected:
    void SetUp() override {
        FakePlatformTest::SetUp();
        fake.setWindowEvents(WindowId::ExitConfirm, &m_exitConfirm);
        fake.setWindowEvents(WindowId::About, &m_about);
        // MainWindow as the show sequence leaves it, hidden to the tray toggle's second state.
        fake.loaded.insert(WindowId::Main);
        fake.visible[WindowId::Main] = true;
        fake.trayTooltips[WindowId::Main] = "tooltip";
        shell::g_trayToggleState = 1;
    }

    // Opens the dialog modally over MainWindow; `inside` is what the user does meanwhile.
    void open(WindowId dialog, std::function<void(WindowEvents&)> inside) {
        fake.whileModal = [this, inside](WindowId window) { inside(*fake.events(window)); };
        fake.loadWindow(dialog, WindowId::Main, true);
    }

    shell::ExitConfirmWindowEvents m_exitConfirm;
    shell::AboutWindowEvents m_about;
};

std::string shapeOf(int width, int height) {
    return "createRoundRectRegion(0, 0, " + std::to_string(width) + ", " + std::to_string(height) +
           ", 11, 11)";
}

TEST_F(DialogsTest, ExitConfirmationIsShapedWhenCreatedAndOnEverySizeChange) {
    open(WindowId::ExitConfirm, [this](WindowEvents& events) {
        fake.size[WindowId::ExitConfirm] = {300, 200};
        events.onSizeChanged();
    });
    EXPECT_EQ(fake.log, (std::vector<std::string>{
                            "loadWindow(ExitConfirmWindow, MainWindow, modal)",
                            shapeOf(325, 228),
                            "setWindowRegion(ExitConfirmWindow, redraw)",
                            shapeOf(300, 200),
                            "setWindowRegion(ExitConfirmWindow, redraw)",
                        }));
}

TEST_F(DialogsTest, AboutWindowKeepsTheShapeItWasCreatedWith) {
    open(WindowId::About, [this](WindowEvents& events) {
        fake.size[WindowId::About] = {300, 200};
        events.onSizeChanged();
    });
    EXPECT_EQ(fake.log, (std::vector<std::string>{
                            "loadWindow(AboutWindow, MainWindow, modal)",
                            shapeOf(320, 240),
                            "setWindowRegion(AboutWindow, redraw)",
                        }));
}

// --- closing without exiting --------------------------------------------------------------

struct CloseCase {
    const char* name;
    WindowId dialog;
    const char* control;  // nullptr: a close request from the window system
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class DialogClosing : public DialogsTest, public ::testing::WithParamInterface<CloseCase> {
protected:
    void close(WindowEvents& events) {
        if (GetParam().control != nullptr) {
            events.onClicked(GetParam().control);
        } else if (events.onCloseRequest()) {
            fake.destroyWindow(GetParam().dialog);
        }
    }
};

TEST_P(DialogClosing, ReturnsToTheCallerWithNothingElseChanged) {
    const WindowId dialog = GetParam().dialog;
    open(dialog, [this](WindowEvents& events) { close(events); });
    const std::vector<std::string> once = fake.log;
    EXPECT_EQ(once.back(), "destroyWindow(" + windowName(dialog) + ")");
    EXPECT_FALSE(fake.isLoaded(dialog));
    EXPECT_TRUE(fake.isLoaded(WindowId::Main));
    EXPECT_TRUE(fake.isVisible(WindowId::Main));
    EXPECT_EQ(fake.windowState(WindowId::Main), WindowState::Normal);
    EXPECT_EQ(fake.trayTooltips, (std::map<WindowId, std::string>{{WindowId::Main, "tooltip"}}));
    EXPECT_EQ(shell::g_trayToggleState, 1);
    EXPECT_FALSE(fake.ended);
    EXPECT_TRUE(fake.downloadService.log.empty());

    // Every opening creates the window afresh: the created handler shapes it again.
    fake.clearLog();
    open(dialog, [this](WindowEvents& events) { close(events); });
    EXPECT_EQ(fake.log, once);
}

TEST_P(DialogClosing, OtherControlsDoNothing) {
    open(GetParam().dialog, [this](WindowEvents& events) {
        events.onClicked("画板");
        events.onClicked(GetParam().dialog == WindowId::About ? "图形按钮1" : "图形按钮关闭");
    });
    EXPECT_TRUE(fake.isLoaded(GetParam().dialog));
    EXPECT_FALSE(fake.ended);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DialogClosing,
    ::testing::Values(CloseCase{"ExitConfirmCancel", WindowId::ExitConfirm, "图形按钮1"},
                      CloseCase{"ExitConfirmCloseRequest", WindowId::ExitConfirm, nullptr},
                      CloseCase{"AboutCloseButton", WindowId::About, "图形按钮关闭"},
                      CloseCase{"AboutCloseRequest", WindowId::About, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the exit sequence --------------------------------------------------------------------

TEST_F(DialogsTest, OkPlaysTheChimePausesAndEndsTheProgramOnce) {
    fake.registerProgramEnd(&shell::releaseGlobals);
    shell::initGlobals();
    // A download in progress is abandoned: the program-end routine destroys its task.
    fake.downloadService.start(updater::g_downloader, *updater::g_downloadParams);
    fake.clearLog();

    // Opened by the title bar's close button, the way the user gets there with the mouse.
    fake.whileModal = [this](WindowId window) { fake.events(window)->onClicked("图形按钮确定"); };
    chrome::onTitleBarMouse(MouseEvent::Move, 510, 10);
    chrome::onTitleBarMouse(MouseEvent::LeftDown, 510, 10);
    chrome::onTitleBarMouse(MouseEvent::LeftUp, 510, 10);

    const auto loaded = std::find(fake.log.begin(), fake.log.end(),
                                  "loadWindow(ExitConfirmWindow, MainWindow, modal)");
    ASSERT_NE(loaded, fake.log.end());
    const std::vector<std::string> sequence(loaded + 3, loaded + 6);
    EXPECT_EQ(sequence,
              (std::vector<std::string>{"playSound(exit sound)", "pause(100)", "endProgram(0)"}));
    EXPECT_TRUE(fake.ended);
    EXPECT_EQ(fake.exitCode, 0);
    EXPECT_EQ(fake.programEndRuns, 1);
    EXPECT_TRUE(fake.downloadService.live.empty());
    EXPECT_EQ(updater::g_downloader, nullptr);
    EXPECT_EQ(fake.now, 100);

    // The entry routine ends the program again once its loop has returned.
    fake.endProgram(0);
    EXPECT_EQ(fake.programEndRuns, 1);
}

}  // namespace
}  // namespace lanpo::test
