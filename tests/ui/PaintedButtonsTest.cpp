// The title bar's painted buttons that screen readers and the keyboard press: each lies where
// its picture is painted, and a click on its middle is a click on that button for the title
// bar's handlers.

#include <gtest/gtest.h>

#include "chrome/TitleBarGeometry.h"
#include "ui/Definitions.h"
#include "ui/MainWindowNames.h"

namespace lanpo::ui {
namespace {

TEST(PaintedButtons, AreTheTitleBarsButtonsWhereTheyArePainted) {
    const ControlDefinition* titleBar = definition(WindowId::Main).control(main_window::kTitleBar);
    ASSERT_NE(titleBar, nullptr);
    const std::vector<PaintedButton>& painted = titleBar->paintedButtons;
    ASSERT_EQ(painted.size(), 2U);
    const chrome::TitleBarButton buttons[] = {chrome::TitleBarButton::Minimise,
                                              chrome::TitleBarButton::Close};
    for (std::size_t i = 0; i < painted.size(); ++i) {
        const Rect& r = painted[i].rect;
        EXPECT_EQ((chrome::PixelRect{r.left, r.top, r.width, r.height}),
                  chrome::pictureRect(buttons[i]))
            << painted[i].name;
        const int middleX = r.left + (r.width - 1) / 2;
        const int middleY = r.top + (r.height - 1) / 2;
        EXPECT_EQ(chrome::hotButton(middleX, middleY), buttons[i]) << painted[i].name;
    }
    EXPECT_EQ(painted[0].name, "最小化");
    EXPECT_EQ(painted[1].name, "关闭");
}

}  // namespace
}  // namespace lanpo::ui
