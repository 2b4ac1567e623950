/*
 * Defines MainWindow and the splash. MainWindow stacks a title-bar canvas, which paints its own
 * minimise and close buttons, over a separator strip and the browser. It carries the popup menu
 * kTrayMenu as its tray menu. The shared menu skin, placed inside the title bar, supplies that
 * menu's icons.
 */
#include "ui/Definitions.h"
#include "ui/MainWindowNames.h"
#include "ui/ProgramTitle.h"

namespace lanpo::ui {

// Each menu entry pairs a caption with an icon index into the 13-icon sheet, so the indices stay
// within 0 to 12; the leading "-" with -1 is a separator without an icon. The separator and the
// browser start at x -2 and are 540 wide, so they reach 2 pixels past each side of the 536-pixel
// window. The browser ends at y 371 (38 + 333), one pixel below the 370 height.
WindowDefinition mainWindowDefinition() {
    return WindowDefinition{
        .id = WindowId::Main,
        .title = kProgramTitle,
        .width = 536,
        .height = 370,
        .backColor = 0x8080FF,
        .icon = ":/assets/main-window-icon.ico",
        .pointer = Pointer::Skin,
        .controls =
            {
                {.name = main_window::kMenuSkin,
                 .kind = ControlKind::MenuSkin,
                 .rect = {392, 1, 32, 32},
                 .skin = menuSkin(":/assets/menu-icons-main.bmp",
                                  ":/assets/menu-icons-main-mask.bmp", 13),
                 .container = main_window::kTitleBar},
                {.name = main_window::kTrayMenu,
                 .kind = ControlKind::PopupMenu,
                 .menu = {{"-", -1},
                          {main_window::kOpenItem, 2},
                          {main_window::kMinimiseItem, 6},
                          {main_window::kWebVersionItem, 12},
                          {main_window::kSinaWeiboItem, 4},
                          {main_window::kTencentWeiboItem, 0},
                          {main_window::kWebsiteItem, 1},
                          {main_window::kForumItem, 7},
                          {main_window::kUploadItem, 3},
                          {main_window::kFeedbackItem, 8},
                          {main_window::kUpdateItem, 9},
                          {main_window::kAboutItem, 10},
                          {main_window::kExitItem, 5}}},
                {.name = main_window::kSeparatorPicture,
                 .kind = ControlKind::PictureBox,
                 .rect = {-2, 36, 540, 5},
                 .pointer = Pointer::Skin,
                 .picture = ":/assets/separator.jpg"},
                {.name = main_window::kBrowser,
                 .kind = ControlKind::Browser,
                 .rect = {-2, 38, 540, 333},
                 .pointer = Pointer::Skin,
                 .startPath = "/app/vorlu/index.asp",
                 .takesFocus = true},
                {.name = main_window::kTitleBar,
                 .kind = ControlKind::Canvas,
                 .rect = {0, 0, 536, 53},
                 .pointer = Pointer::Skin,
                 .picture = ":/assets/title-bar.jpg",
                 .textColor = 0xFFFFFF,
                 .backColor = 0x0060C0,
                 .font = Font{"迷你简汉真广标", 19, 400},
                 .paintedButtons = {{"最小化", {465, 0, 27, 20}}, {"关闭", {490, 0, 40, 20}}}},
            },
        .trayMenu = main_window::kTrayMenu,
        // F6 moves between the page and the title bar as well.
        .tabOrder = {main_window::kBrowser, main_window::kTitleBar},
    };
}

// The splash is a single picture filling all 538 by 331 pixels and has no tab order. The show
// sequence loads it, waits kSplashMs and destroys it.
WindowDefinition splashWindowDefinition() {
    return WindowDefinition{
        .id = WindowId::Splash,
        .title = "澜珀音乐盒正在加载中...",
        .width = 538,
        .height = 331,
        .backColor = 0x5830E0,
        .pointer = Pointer::Skin,
        .controls =
            {
                {.name = splash_window::kPicture,
                 .kind = ControlKind::PictureBox,
                 .rect = {0, 0, 538, 331},
                 .picture = ":/assets/splash.gif"},
            },
    };
}

}  // namespace lanpo::ui
