// The update prompt over MainWindow: its shape, the hand-over to UpdaterWindow, and the two
// ways of leaving without a trace.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "shell/Globals.h"
#include "shell/MainWindowEvents.h"
#include "updater/UpdatePromptEvents.h"
#include "updater/UpdaterState.h"
#include "updater/UpdaterWindowEvents.h"

namespace lanpo::test {
namespace {

// The fixture routes the three windows' events to handler objects held here, and it starts with
// MainWindow loaded and visible, the state from which its menu command is chosen.
class UpdatePromptTest : public FakePlatformTest {
protected:
    void SetUp() override {
        FakePlatformTest::SetUp();
        shell::initGlobals();
        fake.setWindowEvents(WindowId::Main, &m_main);
        fake.setWindowEvents(WindowId::UpdatePrompt, &m_prompt);
        fake.setWindowEvents(WindowId::Updater, &m_updater);
        fake.loaded.insert(WindowId::Main);
        fake.visible[WindowId::Main] = true;
    }

    // MainWindow's menu command "更新升级"; `inside` is what the user does in the prompt.
    void chooseUpdate(std::function<void(WindowEvents&)> inside) {
        // whileModal runs while the fake shows a modal window. Acting only for UpdatePrompt makes
        // the user's clicks happen inside the modal load that onMenuSelected starts, before it
        // returns.
        fake.whileModal = [this, inside](WindowId window) {
            if (window == WindowId::UpdatePrompt) inside(*fake.events(window));
        };
        m_main.onMenuSelected("更新升级");
        // The hook is cleared so that a later modal load in the same test does not replay these
        // actions.
        fake.whileModal = nullptr;
    }

    // The log without the shaping and the updater's creation steps.
    std::vector<std::string> windowSteps() const {
        // Only loadWindow, wait and destroyWindow entries are kept, so the expected lists below
        // ignore region, style and tray steps.
        std::vector<std::string> steps;
        for (const std::string& entry : fake.log) {
            if (entry.starts_with("loadWindow") || entry.starts_with("wait") ||
                entry.starts_with("destroyWindow")) {
                steps.push_back(entry);
            }
        }
        return steps;
    }

    shell::MainWindowEvents m_main;
    updater::UpdatePromptWindowEvents m_prompt;
    updater::UpdaterWindowEvents m_updater;
};

TEST_F(UpdatePromptTest, ShapedWhenCreatedAndOnEverySizeChange) {
    chooseUpdate([this](WindowEvents& prompt) {
        fake.size[WindowId::UpdatePrompt] = {500, 300};
        prompt.onSizeChanged();
    });
    // The first region uses the prompt's size at creation (520 by 320). The second region follows
    // the 500 by 300 set in the hook, so the shape is rebuilt from the current size on each
    // onSizeChanged, with the same 11 by 11 corners.
    EXPECT_EQ(fake.log, (std::vector<std::string>{
                            "loadWindow(UpdatePromptWindow, MainWindow, modal)",
                            "createRoundRectRegion(0, 0, 520, 320, 11, 11)",
                            "setWindowRegion(UpdatePromptWindow, redraw)",
                            "createRoundRectRegion(0, 0, 500, 300, 11, 11)",
                            "setWindowRegion(UpdatePromptWindow, redraw)",
                        }));
}

TEST_F(UpdatePromptTest, OkLoadsTheUpdaterWaitsAndClosesThePrompt) {
    chooseUpdate([](WindowEvents& prompt) { prompt.onClicked("确定图形按钮"); });
    // The order matters: the updater is loaded modeless with no owner before the wait and the
    // prompt's destruction, so the updater already exists when the prompt goes.
    EXPECT_EQ(windowSteps(), (std::vector<std::string>{
                                 "loadWindow(UpdatePromptWindow, MainWindow, modal)",
                                 "loadWindow(UpdaterWindow, none, modeless)",
                                 "wait(5)",
                                 "destroyWindow(UpdatePromptWindow)",
                             }));
    // The updater was created during the hand-over and stays on its own.
    EXPECT_TRUE(fake.isLoaded(WindowId::Updater));
    EXPECT_TRUE(fake.isVisible(WindowId::Updater));
    EXPECT_FALSE(fake.isLoaded(WindowId::UpdatePrompt));
    EXPECT_EQ(fake.trayTooltips[WindowId::Updater], "澜珀音乐盒在线更新升级");
    EXPECT_FALSE(updater::g_updateUrl.empty());
    // Nothing is downloaded before the user asks for it.
    EXPECT_TRUE(fake.downloadService.started.empty());
}

// `leave` also receives the fake, because on the close-request path the test must destroy the
// window itself, as the platform would.
struct LeaveCase {
    const char* name;
    std::function<void(WindowEvents&, FakePlatform&)> leave;
};

// gtest uses PrintTo to name a failing case; without it, it would print the struct's bytes.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class LeavingThePrompt : public UpdatePromptTest,
                         public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingThePrompt, LeavesNoTrace) {
    chooseUpdate([this](WindowEvents& prompt) { GetParam().leave(prompt, fake); });
    // Both ways of leaving give the same result: the prompt is loaded and destroyed, no updater is
    // loaded, and no URL, installer path or updater tray tooltip is set.
    EXPECT_EQ(windowSteps(), (std::vector<std::string>{
                                 "loadWindow(UpdatePromptWindow, MainWindow, modal)",
                                 "destroyWindow(UpdatePromptWindow)",
                             }));
    EXPECT_EQ(fake.loaded, std::set<WindowId>{WindowId::Main});
    EXPECT_TRUE(updater::g_updateUrl.empty());
    EXPECT_TRUE(updater::g_installerPath.empty());
    EXPECT_FALSE(fake.trayTooltips.contains(WindowId::Updater));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingThePrompt,
    ::testing::Values(LeaveCase{"CancelButton",
                                [](WindowEvents& prompt, FakePlatform&) {
                                    prompt.onClicked("取消图形按钮");
                                }},
                      // The platform destroys a window whose handlers grant the close request.
                      LeaveCase{"CloseRequest", [](WindowEvents& prompt, FakePlatform& fake) {
                                    // A true answer from onCloseRequest grants the close, so the
                                    // prompt is destroyed here; a false answer leaves it up.
                                    if (prompt.onCloseRequest())
                                        fake.destroyWindow(WindowId::UpdatePrompt);
                                }}));

// The setup leaves a hidden updater with a transfer running: 按钮1 starts the download, and
// onCloseRequest only hides the window. The caption and the download folder are then changed, so
// that creating the updater again would show up as a changed path or an overwritten caption.
TEST_F(UpdatePromptTest, OkWhileAnUpdaterExistsShowsThatWindowAsItIs) {
    chooseUpdate([](WindowEvents& prompt) { prompt.onClicked("确定图形按钮"); });
    m_updater.onClicked("按钮1");
    m_updater.onCloseRequest();
    const std::string path = updater::g_installerPath;
    fake.captions["标签进度"] = "已下载:30%";
    fake.downloadsFolder = "/home/user/Other/";
    fake.clearLog();

    chooseUpdate([](WindowEvents& prompt) { prompt.onClicked("确定图形按钮"); });

    EXPECT_TRUE(fake.isVisible(WindowId::Updater));
    EXPECT_FALSE(fake.isLoaded(WindowId::UpdatePrompt));
    // Not created again: no new tray icon, the same path, the texts and download as they were.
    EXPECT_FALSE(fake.logged("setTrayIcon(UpdaterWindow, updater icon, 澜珀音乐盒在线更新升级)"));
    EXPECT_EQ(updater::g_installerPath, path);
    EXPECT_EQ(fake.captions["标签进度"], "已下载:30%");
    // There is still one started transfer and no "cancel" in the service log, so the running
    // download was neither restarted nor stopped by the second OK.
    EXPECT_EQ(fake.downloadService.started.size(), 1u);
    EXPECT_EQ(
        std::count(fake.downloadService.log.begin(), fake.downloadService.log.end(), "cancel"), 0);
}

}  // namespace
}  // namespace lanpo::test
