/*
 * Defines UpdaterWindow: a news browser above a progress bar, four labels, a speed list, start and
 * end buttons, two timers, a file dialog, an edit box and a two-item tray menu. The labels all
 * come from label(), so they differ only in name, place, caption, text colour, alignment and
 * picture. The timers, the menu skin and the file dialog sit at x 384, past the window's 376-pixel
 * width.
 */
#include "ui/Definitions.h"
#include "ui/UpdaterWindowNames.h"

#include "platform/SpeedLevel.h"

namespace lanpo::ui {

namespace {

// Every label gets the skin pointer, the window's own back colour 0xFF80C0, a 12-pixel font of
// weight 400 and the background picture the caller passes.
ControlDefinition label(std::string_view name, Rect rect, std::string_view caption,
                        std::uint32_t textColor, Align align, std::string_view picture) {
    return {.name = name,
            .kind = ControlKind::Label,
            .rect = rect,
            .pointer = Pointer::Skin,
            .picture = picture,
            .caption = caption,
            .textColor = textColor,
            .backColor = 0xFF80C0,
            .font = Font{"宋体", 12, 400},
            .align = align};
}

}  // namespace

// The edit box takes the browser's exact rectangle, 350 by 80 at (13, 16). The speed list maps
// captions to levels: kSpeedLevelUnlimited first, then 120, 60, 20 and 6 in falling order. The bar
// tops out at 1000, so a value of 250 shows a quarter done. Both push buttons are 38 high at y
// 190; start spans x 126 to 234 and end spans 257 to 333. The tray menu's icon indices 13 and 5
// fall within the 14-icon sheet given to menuSkin.
WindowDefinition updaterWindowDefinition() {
    // Orange marks the progress and size labels, which share the row at y 128 and open on their
    // idle captions. Violet marks the time and speed labels, which share the row at y 152 and open
    // empty.
    constexpr std::uint32_t kOrange = 0xFF8000;
    constexpr std::uint32_t kViolet = 0x9000FF;
    return WindowDefinition{
        .id = WindowId::Updater,
        .title = "澜珀音乐盒在线更新升级",
        .width = 376,
        .height = 277,
        .backColor = 0xFF80C0,
        .backgroundPicture = ":/assets/updater-background.gif",
        .icon = ":/assets/updater-icon.ico",
        .pointer = Pointer::Skin,
        .controls =
            {
                {.name = updater_window::kBrowser,
                 .kind = ControlKind::Browser,
                 .rect = {13, 16, 350, 80},
                 .pointer = Pointer::Hand,
                 .startPath = "/app/vorlu/softpic/index.html",
                 .takesFocus = true},
                {.name = updater_window::kMenuSkin,
                 .kind = ControlKind::MenuSkin,
                 .rect = {384, 240, 25, 25},
                 .skin = menuSkin(":/assets/menu-icons-updater.bmp",
                                  ":/assets/menu-icons-updater-mask.bmp", 14)},
                {.name = updater_window::kTrayMenu,
                 .kind = ControlKind::PopupMenu,
                 .menu = {{"-", -1},
                          {updater_window::kOpenItem, 13},
                          {updater_window::kEndItem, 5}}},
                {.name = updater_window::kProgressTimer,
                 .kind = ControlKind::Timer,
                 .rect = {384, 200, 25, 25}},
                label(updater_window::kProgressLabel, {17, 128, 96, 20},
                      updater_window::kIdleProgressCaption, kOrange, Align::Left,
                      ":/assets/label-progress.gif"),
                {.name = updater_window::kEndButton,
                 .kind = ControlKind::PushButton,
                 .rect = {257, 190, 76, 38},
                 .pointer = Pointer::Hand,
                 .picture = ":/assets/updater-cancel.gif",
                 .caption = "取消升级",
                 .takesFocus = true},
                {.name = updater_window::kEdit,
                 .kind = ControlKind::EditBox,
                 .rect = {13, 16, 350, 80},
                 .pointer = Pointer::Hand,
                 .textColor = 0x000000,
                 .backColor = 0xFFA8FF,
                 .takesFocus = true},
                {.name = updater_window::kSpeedList,
                 .kind = ControlKind::ComboBox,
                 .rect = {25, 198, 76, 20},
                 .pointer = Pointer::Hand,
                 .textColor = 0xFF80C0,
                 .backColor = 0xFFFFFF,
                 .takesFocus = true,
                 .items = {{"超速更新", kSpeedLevelUnlimited},
                           {"高速更新", 120},
                           {"快速更新", 60},
                           {"普通更新", 20},
                           {"低速更新", 6}}},
                label(updater_window::kSpeedLabel, {234, 152, 112, 20}, "", kViolet, Align::Center,
                      ":/assets/label-speed.gif"),
                label(updater_window::kTimeLabel, {15, 152, 96, 20}, "", kViolet, Align::Left,
                      ":/assets/label-time.gif"),
                label(updater_window::kSizeLabel, {197, 128, 144, 20},
                      updater_window::kIdleSizeCaption, kOrange, Align::Right,
                      ":/assets/label-size.gif"),
                {.name = updater_window::kStatisticsTimer,
                 .kind = ControlKind::Timer,
                 .rect = {384, 8, 24, 24}},
                {.name = updater_window::kBar,
                 .kind = ControlKind::ProgressBar,
                 .rect = {13, 100, 350, 16},
                 .pointer = Pointer::Skin,
                 .maximum = 1000,
                 .accessibleName = "下载进度"},
                {.name = updater_window::kFileDialog,
                 .kind = ControlKind::FileDialog,
                 .rect = {384, 40, 26, 26},
                 .caption = "保存文件"},
                {.name = updater_window::kStartButton,
                 .kind = ControlKind::PushButton,
                 .rect = {126, 190, 108, 38},
                 .pointer = Pointer::Hand,
                 .picture = ":/assets/updater-start.gif",
                 .caption = "立即",
                 .takesFocus = true,
                 // The caption is cut short of the words on the face.
                 .accessibleName = "立即在线升级"},
            },
        .trayMenu = updater_window::kTrayMenu,
        // The focus starts on the speed list, next to the button that starts the download;
        // the news page, which keeps Tab for its own links, comes last.
        .tabOrder = {updater_window::kSpeedList, updater_window::kStartButton,
                     updater_window::kEndButton, updater_window::kBrowser},
    };
}

}  // namespace lanpo::ui
