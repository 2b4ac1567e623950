// Where dialogs open: centred over their owner, but always wholly inside the free area of
// the screen that holds most of the owner.

#include <gtest/gtest.h>

#include "platform/qt/windows/DialogPlacement.h"

namespace lanpo::qt::windows {
namespace {

// One 1024 x 768 screen with a 28-pixel panel at the bottom, and a second one to its right.
const QRect kLeftScreen(0, 0, 1024, 740);
const QRect kRightScreen(1024, 0, 1280, 1024);
const QSize kMainWindow(536, 370);
const QSize kExitConfirm(325, 228);

struct PlacementCase {
    const char* name;
    QPoint ownerAt;
    QSize dialog;
    QList<QRect> screens;
    QPoint expected;
};

class DialogPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(DialogPlacementTest, KeepsTheDialogOnTheOwnersScreen) {
    const PlacementCase& row = GetParam();
    const QPoint at = dialogPosition(QRect(row.ownerAt, kMainWindow), row.dialog, row.screens);
    EXPECT_EQ(at, row.expected);
    if (!row.screens.isEmpty() && row.dialog.width() <= row.screens.front().width()) {
        bool inside = false;
        for (const QRect& screen : row.screens) inside |= screen.contains(QRect(at, row.dialog));
        EXPECT_TRUE(inside) << "the dialog is cut by a screen edge";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DialogPlacementTest,
    ::testing::Values(
        // Room all around: centred on the owner, as always.
        PlacementCase{"centred", {50, 50}, kExitConfirm, {kLeftScreen}, {155, 121}},
        // The owner dragged down until only its title bar shows: the dialog sits on the
        // panel's edge instead of below it.
        PlacementCase{"nearBottom", {200, 700}, kExitConfirm, {kLeftScreen}, {305, 512}},
        PlacementCase{"pastTheLeftEdge", {-400, 100}, kExitConfirm, {kLeftScreen}, {0, 171}},
        PlacementCase{"pastTheTop", {300, -300}, kExitConfirm, {kLeftScreen}, {405, 0}},
        // Most of the owner on the right screen: the dialog goes there, not on the left one.
        PlacementCase{"mostlyOnTheRightScreen",
                      {900, 100},
                      kExitConfirm,
                      {kLeftScreen, kRightScreen},
                      {1024, 171}},
        // Most of it on the left screen: the dialog stays whole on the left one.
        PlacementCase{"mostlyOnTheLeftScreen",
                      {700, 100},
                      kExitConfirm,
                      {kLeftScreen, kRightScreen},
                      {699, 171}},
        // Off every screen: the nearest screen takes it.
        PlacementCase{
            "offEveryScreen", {3000, 2000}, kExitConfirm, {kLeftScreen, kRightScreen}, {1979, 796}},
        // No screen known (the window system tells nothing): plain centring.
        PlacementCase{"noScreens", {50, 700}, kExitConfirm, {}, {155, 771}},
        // Larger than the free area: its top-left corner (and its title) stays on screen.
        PlacementCase{"largerThanTheScreen", {50, 50}, {1200, 900}, {kLeftScreen}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lanpo::qt::windows
