// What screen readers are told of the windows built from definitions: the role of each kind
// of control, which controls they find, what the buttons are called, the pace at which a
// fast-moving value is told, and which focus draws a focus mark.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/qt/accessibility/AccessibleRoles.h"
#include "platform/qt/accessibility/AnnouncementPace.h"
#include "platform/qt/controls/FocusMark.h"
#include "ui/Definitions.h"

namespace lanpo::qt::accessibility {
namespace {

struct RoleCase {
    ControlKind kind;
    bool paintedButtons;
    QAccessible::Role role;
};

class ControlRoles : public ::testing::TestWithParam<RoleCase> {};

TEST_P(ControlRoles, FollowTheKind) {
    const RoleCase& c = GetParam();
    ControlDefinition control{.kind = c.kind};
    if (c.paintedButtons) control.paintedButtons = {{"x", {0, 0, 1, 1}}};
    EXPECT_EQ(controlRole(control), c.role);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ControlRoles,
    ::testing::Values(RoleCase{ControlKind::Canvas, true, kTitleBarRole},
                      RoleCase{ControlKind::Canvas, false, QAccessible::Canvas},
                      RoleCase{ControlKind::GraphicButton, false, QAccessible::PushButton},
                      RoleCase{ControlKind::PushButton, false, QAccessible::PushButton},
                      RoleCase{ControlKind::Label, false, QAccessible::StaticText},
                      RoleCase{ControlKind::ComboBox, false, QAccessible::ComboBox},
                      RoleCase{ControlKind::ProgressBar, false, QAccessible::ProgressBar},
                      RoleCase{ControlKind::EditBox, false, QAccessible::EditableText},
                      RoleCase{ControlKind::Browser, false, QAccessible::Client},
                      // Decoration and components without a face are passed over.
                      RoleCase{ControlKind::PictureBox, false, QAccessible::NoRole},
                      RoleCase{ControlKind::Timer, false, QAccessible::NoRole},
                      RoleCase{ControlKind::PopupMenu, false, QAccessible::NoRole},
                      RoleCase{ControlKind::MenuSkin, false, QAccessible::NoRole},
                      RoleCase{ControlKind::FileDialog, false, QAccessible::NoRole}));

TEST(WindowRoles, DialogsAreTheOwnedWindows) {
    EXPECT_EQ(windowRole(true), QAccessible::Dialog);
    EXPECT_EQ(windowRole(false), QAccessible::Window);
}

struct ExposedCase {
    WindowId window;
    std::vector<std::string_view> exposed;  // in definition order
};

class ExposedControls : public ::testing::TestWithParam<ExposedCase> {};

TEST_P(ExposedControls, AreTheOnesAUserSeesOrPresses) {
    const WindowDefinition& window = ui::definition(GetParam().window);
    std::vector<std::string_view> exposed;
    for (const ControlDefinition& control : window.controls) {
        if (isExposed(window, control)) exposed.push_back(control.name);
    }
    EXPECT_EQ(exposed, GetParam().exposed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExposedControls,
    ::testing::Values(
        // The separator strip and the splash picture are decoration.
        ExposedCase{WindowId::Main, {"超文本浏览框1", "画板"}}, ExposedCase{WindowId::Splash, {}},
        ExposedCase{WindowId::ExitConfirm, {"图形按钮1", "图形按钮确定"}},
        ExposedCase{WindowId::About, {"图形按钮关闭"}},
        ExposedCase{WindowId::UpdatePrompt, {"取消图形按钮", "确定图形按钮"}},
        // The edit box lies whole beneath the news page: nobody sees it.
        ExposedCase{WindowId::Updater,
                    {"超文本浏览框1", "标签进度", "按钮2", "组合框", "标签速度", "标签时间",
                     "标签大小", "进度条1", "按钮1"}}));

// A button is called by the words on its face, or by what a face without words does.
struct NameCase {
    WindowId window;
    std::string_view control;
    std::string_view name;
};

class ButtonNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ButtonNames, AreTheWordsOnTheirFaces) {
    const NameCase& c = GetParam();
    const ControlDefinition* control = ui::definition(c.window).control(c.control);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->accessibleName.empty() ? control->caption : control->accessibleName, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ButtonNames,
    ::testing::Values(NameCase{WindowId::ExitConfirm, "图形按钮确定", "确定"},
                      NameCase{WindowId::ExitConfirm, "图形按钮1", "取消"},
                      NameCase{WindowId::UpdatePrompt, "确定图形按钮", "检测更新"},
                      NameCase{WindowId::UpdatePrompt, "取消图形按钮", "取消检测"},
                      NameCase{WindowId::About, "图形按钮关闭", "关闭"},
                      NameCase{WindowId::Updater, "按钮1", "立即在线升级"},
                      NameCase{WindowId::Updater, "按钮2", "取消升级"}));

// Every button has a name, and the keyboard reaches every button, painted ones too.
TEST(Definitions, NameEveryButtonAndLetTheKeyboardReachIt) {
    for (const WindowId id : {WindowId::Main, WindowId::Splash, WindowId::ExitConfirm,
                              WindowId::About, WindowId::UpdatePrompt, WindowId::Updater}) {
        const WindowDefinition& window = ui::definition(id);
        for (const ControlDefinition& control : window.controls) {
            const bool button = control.kind == ControlKind::GraphicButton ||
                                control.kind == ControlKind::PushButton;
            if (!button && control.paintedButtons.empty()) continue;
            // A title bar is named by its window's title.
            EXPECT_TRUE(!button || !control.accessibleName.empty() || !control.caption.empty())
                << control.name;
            EXPECT_NE(std::ranges::find(window.tabOrder, control.name), window.tabOrder.end())
                << control.name;
            for (const PaintedButton& painted : control.paintedButtons) {
                EXPECT_FALSE(painted.name.empty());
            }
        }
        for (const std::string_view stop : window.tabOrder) {
            EXPECT_NE(window.control(stop), nullptr) << stop;
        }
    }
}

// Changes every 50 ms are told at most once per interval, and the last one always.
struct PaceStep {
    std::int64_t at;
    std::optional<std::int64_t> result;  // 0: tell now; n: tell after n ms; none: already due
    bool toldNow;  // the caller tells the value at `at` (now, or when its delay ran out)
};

class Pace : public ::testing::TestWithParam<std::vector<PaceStep>> {};

TEST_P(Pace, SpacesOutTheTellings) {
    AnnouncementPace pace(500);
    for (const PaceStep& step : GetParam()) {
        if (step.toldNow) {
            pace.told(step.at);
            continue;
        }
        EXPECT_EQ(pace.changed(step.at), step.result) << "at " << step.at;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Pace,
    ::testing::Values(
        // The first change is told at once.
        std::vector<PaceStep>{{0, 0, false}},
        // Changes within the interval wait for its end, once.
        std::vector<PaceStep>{{0, 0, false},
                              {0, {}, true},
                              {50, 450, false},
                              {100, std::nullopt, false},
                              {450, std::nullopt, false},
                              {500, {}, true},
                              {550, 450, false}},
        // A change after a quiet interval is told at once again.
        std::vector<PaceStep>{
            {0, 0, false}, {0, {}, true}, {500, 0, false}, {500, {}, true}, {2000, 0, false}}));

TEST(FocusMark, ShowsForTheKeyboardsFocusOnly) {
    using controls::isKeyboardFocusReason;
    for (const Qt::FocusReason reason :
         {Qt::TabFocusReason, Qt::BacktabFocusReason, Qt::ShortcutFocusReason}) {
        EXPECT_TRUE(isKeyboardFocusReason(reason)) << reason;
    }
    for (const Qt::FocusReason reason :
         {Qt::MouseFocusReason, Qt::ActiveWindowFocusReason, Qt::PopupFocusReason,
          Qt::MenuBarFocusReason, Qt::OtherFocusReason}) {
        EXPECT_FALSE(isKeyboardFocusReason(reason)) << reason;
    }
    controls::FocusMark mark;
    mark.focusIn(Qt::TabFocusReason);
    EXPECT_TRUE(mark.shown(true));
    EXPECT_FALSE(mark.shown(false));
    // Back to the window: as it was.
    mark.focusIn(Qt::ActiveWindowFocusReason);
    EXPECT_TRUE(mark.shown(true));
    mark.focusIn(Qt::MouseFocusReason);
    EXPECT_FALSE(mark.shown(true));
}

}  // namespace
}  // namespace lanpo::qt::accessibility
