// MainWindow's tray icon and its command menu: the show/hide toggle against every window
// state, the menu's entries with their icons and what each command does whichever way the
// menu was opened (tray icon, title bar, keyboard), and reshaping.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "BuildConfig.h"
#include "FakePlatform.h"
#include "shell/Globals.h"
#include "shell/MainWindowEvents.h"
#include "ui/Definitions.h"
#include "ui/MainWindowNames.h"

namespace lanpo::test {
namespace {

constexpr WindowState kNormal = WindowState::Normal;
constexpr WindowState kMinimised = WindowState::Minimised;

class TrayAndMenuTest : public FakePlatformTest {
protected:
    void SetUp() override {
        FakePlatformTest::SetUp();
        fake.setWindowEvents(WindowId::Main, &m_main);
        fake.loaded.insert(WindowId::Main);
    }

    void setMain(bool visible, WindowState state, int toggle) {
        fake.visible[WindowId::Main] = visible;
        fake.state[WindowId::Main] = state;
        shell::g_trayToggleState = toggle;
        fake.clearLog();
    }

    bool mainVisible() const { return fake.isVisible(WindowId::Main); }
    WindowState mainState() const { return fake.windowState(WindowId::Main); }

    // A right click on the tray icon, choosing `caption` from the menu that pops up.
    void chooseFromTrayMenu(const std::string& caption) {
        fake.chooseMenuItem = [caption](WindowId, std::string_view) { return caption; };
        m_main.onTrayEvent(tray::kMenuRequest);
        fake.chooseMenuItem = nullptr;
    }

    shell::MainWindowEvents m_main;
};

// --- the tray event against every window state ---

struct TrayCase {
    int code;
    bool visible;
    WindowState state;
    int toggle;
    bool visibleAfter;
    int toggleAfter;
    bool popsUpMenu;
};

std::ostream& operator<<(std::ostream& out, const TrayCase& c) {
    return out << "code " << c.code << ", visible " << c.visible << ", state "
               << static_cast<int>(c.state) << ", toggle " << c.toggle;
}

class TrayEventTest : public TrayAndMenuTest, public ::testing::WithParamInterface<TrayCase> {};

TEST_P(TrayEventTest, FollowsTheToggleTable) {
    const TrayCase c = GetParam();
    setMain(c.visible, c.state, c.toggle);
    m_main.onTrayEvent(c.code);

    EXPECT_EQ(mainVisible(), c.visibleAfter);
    EXPECT_EQ(shell::g_trayToggleState, c.toggleAfter);
    // The toggle neither restores nor minimises: the window state is never touched.
    EXPECT_EQ(mainState(), c.state);
    EXPECT_EQ(fake.logged("popupMenu(MainWindow, 鼠标菜单)"), c.popsUpMenu);
    for (const std::string& entry : fake.log) {
        EXPECT_FALSE(entry.starts_with("setWindowState")) << entry;
        EXPECT_FALSE(entry.starts_with("loadWindow")) << entry;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ToggleTable, TrayEventTest,
    ::testing::Values(
        // Double click (2): the state alone decides, whatever the window shows.
        TrayCase{2, true, kNormal, 0, true, 1, false},
        TrayCase{2, true, kNormal, 1, false, 0, false},
        TrayCase{2, false, kNormal, 0, true, 1, false},
        TrayCase{2, false, kNormal, 1, false, 0, false},
        TrayCase{2, true, kMinimised, 0, true, 1, false},
        TrayCase{2, true, kMinimised, 1, false, 0, false},
        TrayCase{2, false, kMinimised, 0, true, 1, false},
        TrayCase{2, false, kMinimised, 1, false, 0, false},
        // Context request (3): the menu pops up, in any state, and nothing else changes.
        TrayCase{3, true, kNormal, 0, true, 0, true},
        TrayCase{3, false, kNormal, 1, false, 1, true},
        TrayCase{3, false, kMinimised, 0, false, 0, true},
        TrayCase{3, true, kMinimised, 1, true, 1, true},
        // Single click (1) and codes the tray never sends: nothing.
        TrayCase{1, true, kNormal, 0, true, 0, false},
        TrayCase{1, false, kMinimised, 1, false, 1, false},
        TrayCase{0, false, kNormal, 0, false, 0, false},
        TrayCase{4, true, kNormal, 1, true, 1, false},
        TrayCase{-1, false, kNormal, 1, false, 1, false}));

TEST_F(TrayAndMenuTest, RightAfterStartTheFirstToggleLeavesTheWindowVisible) {
    setMain(true, kNormal, 0);
    m_main.onTrayEvent(tray::kLeftDoubleClick);
    EXPECT_TRUE(mainVisible());
    EXPECT_EQ(shell::g_trayToggleState, 1);
    m_main.onTrayEvent(tray::kLeftDoubleClick);
    EXPECT_FALSE(mainVisible());
    EXPECT_EQ(shell::g_trayToggleState, 0);
}

TEST_F(TrayAndMenuTest, OpeningAfterAHideKeepsTheStateAtZero) {
    setMain(true, kNormal, 1);
    m_main.onTrayEvent(tray::kLeftDoubleClick);
    ASSERT_FALSE(mainVisible());

    chooseFromTrayMenu("打开音乐盒");
    EXPECT_TRUE(mainVisible());
    EXPECT_EQ(shell::g_trayToggleState, 0);

    m_main.onTrayEvent(tray::kLeftDoubleClick);  // "shows" the shown window
    EXPECT_TRUE(mainVisible());
    EXPECT_EQ(shell::g_trayToggleState, 1);
    m_main.onTrayEvent(tray::kLeftDoubleClick);
    EXPECT_FALSE(mainVisible());
}

// The tray reports a double click as its clicks and then the double click.
TEST_F(TrayAndMenuTest, ADoubleClickTogglesExactlyOnce) {
    setMain(true, kNormal, 1);
    for (const int code : {tray::kLeftClick, tray::kLeftClick, tray::kLeftDoubleClick}) {
        m_main.onTrayEvent(code);
    }
    EXPECT_FALSE(mainVisible());
    EXPECT_EQ(shell::g_trayToggleState, 0);
    EXPECT_EQ(fake.log, std::vector<std::string>{"setVisible(MainWindow, false)"});
}

// The window takes its rounded shape again from whatever size it now has.
TEST_F(TrayAndMenuTest, SizeChangeReshapesFromTheNewSize) {
    setMain(true, kNormal, 0);
    fake.size[WindowId::Main] = {600, 400};
    m_main.onSizeChanged();
    EXPECT_EQ(fake.log, (std::vector<std::string>{"createRoundRectRegion(0, 0, 600, 400, 11, 11)",
                                                  "setWindowRegion(MainWindow, redraw)"}));
}

// --- the menu's entries and their commands ---

std::string http(std::string_view host, std::string_view path) {
    return "http://" + std::string(host) + std::string(path);
}

struct MenuCase {
    std::string caption;
    int icon;                       // the skin's icon beside the entry; -1 none
    std::vector<std::string> does;  // what choosing it asks of the platform
};

std::ostream& operator<<(std::ostream& out, const MenuCase& c) { return out << c.caption; }

std::vector<MenuCase> mainMenu() {
    return {
        {"-", -1, {}},
        {"打开音乐盒", 2, {"loadWindow(MainWindow, none, modal)"}},
        {"最小化托盘", 6, {"setWindowState(MainWindow, 2)"}},
        {"网页版音乐盒", 12, {"openUrl(" + http(build::kWebHost, "/app") + ")"}},
        {"官方新浪微博", 4, {"openUrl(" + http(build::kWeiboHost, "/vorlu") + ")"}},
        {"官方腾讯微博", 0, {"openUrl(" + std::string(build::kTencentWeiboUrl) + ")"}},
        {"官方网站", 1, {"openUrl(" + http(build::kWebHost, "") + ")"}},
        {"澜珀论坛", 7, {"openUrl(" + http(build::kForumHost, "/forum.php") + ")"}},
        {"上传作品", 3, {"openUrl(" + http(build::kWebHost, "/vorlu_beta1.2/sc.html") + ")"}},
        {"意见反馈", 8, {"openUrl(" + http(build::kForumHost, "/tv742thread-331-1-1.html") + ")"}},
        {"更新升级", 9, {"loadWindow(UpdatePromptWindow, MainWindow, modal)"}},
        {"关于我们", 10, {"loadWindow(AboutWindow, MainWindow, modal)"}},
        {"退出系统", 5, {"loadWindow(ExitConfirmWindow, MainWindow, modal)"}},
    };
}

TEST(MainMenuDefinitionTest, ThirteenEntriesInOrderWithTheirIcons) {
    const ControlDefinition* menu = ui::definition(WindowId::Main).control("鼠标菜单");
    ASSERT_NE(menu, nullptr);
    const std::vector<MenuCase> expected = mainMenu();
    ASSERT_EQ(menu->menu.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(menu->menu[i].caption, expected[i].caption) << "entry " << i + 1;
        EXPECT_EQ(menu->menu[i].icon, expected[i].icon) << expected[i].caption;
    }
}

// The ways to the command menu: the tray icon's menu click, a right click on the title bar
// (on its painted buttons too), and the menu key (or Shift+F10) in the window.
struct MenuWay {
    const char* name;
    std::function<void(shell::MainWindowEvents&)> ask;
    std::string popup;  // how the platform is asked for the menu
};

void PrintTo(const MenuWay& way, std::ostream* out) { *out << way.name; }

std::vector<MenuWay> menuWays() {
    const auto rightClickAt = [](int x, int y) {
        return [x, y](shell::MainWindowEvents& main) {
            main.onMouse(ui::main_window::kTitleBar, MouseEvent::ContextMenu, x, y);
        };
    };
    return {
        {"trayIcon", [](auto& main) { main.onTrayEvent(tray::kMenuRequest); },
         "popupMenu(MainWindow, 鼠标菜单)"},
        {"titleBar", rightClickAt(200, 10), "popupMenu(MainWindow, 鼠标菜单, pointer)"},
        {"minimiseButton", rightClickAt(470, 5), "popupMenu(MainWindow, 鼠标菜单, pointer)"},
        {"closeButton", rightClickAt(510, 5), "popupMenu(MainWindow, 鼠标菜单, pointer)"},
        {"menuKey", [](auto& main) { main.onMenuKey(); },
         "popupMenu(MainWindow, 鼠标菜单, keyboard)"},
    };
}

class MenuCommandTest : public TrayAndMenuTest,
                        public ::testing::WithParamInterface<std::tuple<MenuWay, MenuCase>> {};

// The same commands whichever way the menu came: the title bar's right click paints and
// moves nothing of its own either.
TEST_P(MenuCommandTest, DoesWhatTheEntrySays) {
    const auto& [way, command] = GetParam();
    setMain(true, kNormal, 1);
    fake.chooseMenuItem = [&command](WindowId, std::string_view) { return command.caption; };
    way.ask(m_main);

    std::vector<std::string> expected = {way.popup};
    expected.insert(expected.end(), command.does.begin(), command.does.end());
    EXPECT_EQ(fake.log, expected);
    EXPECT_EQ(shell::g_trayToggleState, 1) << "no command touches the toggle";
    EXPECT_TRUE(mainVisible());
}

// Named by the way and the command's icon, which is unique among the commands.
std::string menuCommandName(const ::testing::TestParamInfo<std::tuple<MenuWay, MenuCase>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" +
           std::to_string(std::get<1>(info.param).icon);
}

INSTANTIATE_TEST_SUITE_P(MainMenu, MenuCommandTest,
                         ::testing::Combine(::testing::ValuesIn(menuWays()),
                                            ::testing::ValuesIn([] {
                                                std::vector<MenuCase> commands = mainMenu();
                                                commands.erase(commands.begin());  // separator
                                                return commands;
                                            }())),
                         menuCommandName);

// A right click elsewhere (the page keeps its own) asks for no menu; nor does the title
// bar's left button.
TEST_F(TrayAndMenuTest, OnlyTheTitleBarsRightClickAsksForTheMenu) {
    setMain(true, kNormal, 0);
    m_main.onMouse(ui::main_window::kBrowser, MouseEvent::ContextMenu, 100, 100);
    EXPECT_TRUE(fake.log.empty());
    m_main.onMouse(ui::main_window::kTitleBar, MouseEvent::LeftDown, 200, 10);
    EXPECT_FALSE(fake.logged("popupMenu(MainWindow, 鼠标菜单, pointer)"));
}

TEST_F(TrayAndMenuTest, TheSeparatorDoesNothing) {
    setMain(true, kNormal, 0);
    m_main.onMenuSelected("-");
    EXPECT_TRUE(fake.log.empty());
}

// 打开音乐盒 also brings a minimised window back; the toggle state stays.
TEST_F(TrayAndMenuTest, OpenRestoresAMinimisedOrHiddenWindow) {
    for (const bool visible : {true, false}) {
        setMain(visible, kMinimised, 0);
        chooseFromTrayMenu("打开音乐盒");
        EXPECT_EQ(fake.log, (std::vector<std::string>{"popupMenu(MainWindow, 鼠标菜单)",
                                                      "setWindowState(MainWindow, 0)",
                                                      "loadWindow(MainWindow, none, modal)"}));
        EXPECT_TRUE(mainVisible());
        EXPECT_EQ(mainState(), kNormal);
        EXPECT_EQ(shell::g_trayToggleState, 0);
    }
}

// A raise request from outside (a second start, the media controls) opens the window the
// same way, without any menu.
TEST_F(TrayAndMenuTest, ARaiseRequestOpensTheWindowAsTheMenuDoes) {
    for (const bool visible : {true, false}) {
        setMain(visible, kMinimised, 0);
        m_main.onRaiseRequest();
        EXPECT_EQ(fake.log, (std::vector<std::string>{"setWindowState(MainWindow, 0)",
                                                      "loadWindow(MainWindow, none, modal)"}));
        EXPECT_TRUE(mainVisible());
        EXPECT_EQ(shell::g_trayToggleState, 0);
    }
}

// Links open outside the program: a hidden or minimised window stays as it was.
TEST_F(TrayAndMenuTest, LinksLeaveAHiddenOrMinimisedWindowAlone) {
    for (const WindowState state : {kNormal, kMinimised}) {
        setMain(false, state, 0);
        chooseFromTrayMenu("澜珀论坛");
        EXPECT_EQ(fake.openedUrls.back(), http(build::kForumHost, "/forum.php"));
        EXPECT_FALSE(mainVisible());
        EXPECT_EQ(mainState(), state);
        EXPECT_EQ(fake.log.size(), 2u);  // the popup and the address, nothing else
    }
}

}  // namespace
}  // namespace lanpo::test
