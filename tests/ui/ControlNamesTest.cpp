// The recording platform knows the windows' definitions: a control name that a window does
// not have fails the test that uses it, as the real platform would silently do nothing.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "ui/DialogNames.h"
#include "ui/MainWindowNames.h"
#include "ui/UpdaterWindowNames.h"

namespace lanpo::test {
namespace {

struct NameCase {
    const char* name;
    WindowId window;
    std::string_view control;
    bool known;
};

class ControlNamesTest : public FakePlatformTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ControlNamesTest, OnlyNamesOfTheWindowsDefinitionPass) {
    const NameCase& row = GetParam();
    const ControlRef ref{row.window, std::string(row.control)};
    if (row.known) {
        fake.setCaption(ref, "text");
        fake.setTimerInterval(ref, 50);
    } else {
        EXPECT_NONFATAL_FAILURE(fake.setCaption(ref, "text"), "no control named");
        EXPECT_NONFATAL_FAILURE(fake.setTimerInterval(ref, 50), "no control named");
        EXPECT_NONFATAL_FAILURE(fake.popupMenu(row.window, row.control, MenuOrigin::TrayIcon),
                                "no control named");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ControlNamesTest,
    ::testing::Values(
        NameCase{"updaterLabel", WindowId::Updater, ui::updater_window::kProgressLabel, true},
        NameCase{"updaterTimer", WindowId::Updater, ui::updater_window::kStatisticsTimer, true},
        NameCase{"exitButton", WindowId::ExitConfirm, ui::exit_confirm::kOkButton, true},
        // A typo, and real names of another window.
        NameCase{"typo", WindowId::Updater, "时钟2", false},
        NameCase{"otherWindowsControl", WindowId::Main, ui::updater_window::kStartButton, false},
        NameCase{"dialogButtonOnUpdater", WindowId::Updater, ui::about::kCloseButton, false},
        NameCase{"empty", WindowId::About, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lanpo::test
