// Where the window systems differ, as a table of desktops: which X11 display is a Wayland
// compositor's XWayland, and where the client can open a popup of its own at the pointer.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/qt/windowsystem/WindowSystem.h"

namespace lanpo::qt::windowsystem {
namespace {

// One row of the desktop table: the facts handed to the two rules, then what isXWayland and
// pointerPositionIsTrue must answer for them.
struct DesktopCase {
    const char* name;
    WindowSystemFacts facts;
    bool xwayland;
    bool popupAtPointer;
};

// gtest prints a parameter with this in failure messages and test listings, so a failing row shows
// up by its desktop name.
void PrintTo(const DesktopCase& desktop, std::ostream* out) { *out << desktop.name; }

class WindowSystemRules : public ::testing::TestWithParam<DesktopCase> {};

TEST_P(WindowSystemRules, TellXWaylandAndWhereAPopupCanOpenAtThePointer) {
    EXPECT_EQ(isXWayland(GetParam().facts), GetParam().xwayland);
    EXPECT_EQ(pointerPositionIsTrue(GetParam().facts), GetParam().popupAtPointer);
}

// Turns Latin-1 literals into the screen-name list the facts hold; an empty braced list gives a
// desktop that reports no screens.
QStringList screens(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* name : names) list << QString::fromLatin1(name);
    return list;
}

// On xcb, only an output named XWAYLAND… makes isXWayland true, so the second fact alone
// (xwaylandByDisplay) does not. It does, however, rule out a popup at the pointer there and on
// Wayland, though not on offscreen. The name lambda turns each row's name into the test name, so
// names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Desktops, WindowSystemRules,
    ::testing::Values(
        DesktopCase{
            "plainX11", {QStringLiteral("xcb"), false, screens({"DP-1", "HDMI-1"})}, false, true},
        DesktopCase{"xvfb", {QStringLiteral("xcb"), false, screens({"screen"})}, false, true},
        DesktopCase{
            "xwaylandByDisplay", {QStringLiteral("xcb"), true, screens({"DP-1"})}, false, false},
        DesktopCase{"xwaylandByOutput",
                    {QStringLiteral("xcb"), false, screens({"XWAYLAND0"})},
                    true,
                    false},
        DesktopCase{"xwaylandSecondOutput",
                    {QStringLiteral("xcb"), false, screens({"XWAYLAND0", "XWAYLAND1"})},
                    true,
                    false},
        DesktopCase{"wayland", {QStringLiteral("wayland"), true, screens({"DP-1"})}, false, false},
        DesktopCase{"waylandEgl", {QStringLiteral("wayland-egl"), true, screens({})}, false, false},
        DesktopCase{
            "offscreen", {QStringLiteral("offscreen"), false, screens({"offscreen"})}, false, true},
        DesktopCase{"offscreenInsideWayland",
                    {QStringLiteral("offscreen"), true, screens({})},
                    false,
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lanpo::qt::windowsystem
