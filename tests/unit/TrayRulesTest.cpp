// The tray's rules on the Qt platform, as tables: the operation codes each kind of tray
// host raises for each of Qt's activation reasons, and where the client can open a popup
// of its own at the pointer.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/WindowEvents.h"
#include "platform/qt/PopupMenus.h"
#include "platform/qt/tray/SystemTrayIcons.h"

namespace lanpo::qt {
namespace {

// One row of the activation table. Its name also names the test case.
struct ActivationCase {
    const char* name;
    TrayHostKind host;
    QSystemTrayIcon::ActivationReason reason;
    // The expected codes, in the order raised; an empty list means the reason raises nothing.
    std::vector<int> codes;
};

// Lets GoogleTest print a failing row by its name rather than as raw struct bytes.
void PrintTo(const ActivationCase& activation, std::ostream* out) { *out << activation.name; }

class TrayActivationCodes : public ::testing::TestWithParam<ActivationCase> {};

// Compares whole vectors, so a missing, extra or reordered code fails the row.
TEST_P(TrayActivationCodes, AreTheCodesOfTheHostsKind) {
    EXPECT_EQ(trayOperationCodes(GetParam().host, GetParam().reason), GetParam().codes);
}

using enum TrayHostKind;
using tray::kLeftClick, tray::kLeftDoubleClick, tray::kMenuRequest;

// XEmbed: the pointer's own clicks. StatusNotifier: the host's Activate (Trigger) is the
// whole double click, 1 then 2, so that MainWindow (2) and UpdaterWindow (1) each do what
// their double click does; SecondaryActivate (MiddleClick) raises nothing.
INSTANTIATE_TEST_SUITE_P(
    HostsAndReasons, TrayActivationCodes,
    ::testing::Values(
        ActivationCase{"xembedClick", XEmbed, QSystemTrayIcon::Trigger, {kLeftClick}},
        ActivationCase{
            "xembedDoubleClick", XEmbed, QSystemTrayIcon::DoubleClick, {kLeftDoubleClick}},
        ActivationCase{"xembedRightClick", XEmbed, QSystemTrayIcon::Context, {kMenuRequest}},
        ActivationCase{"xembedMiddleClick", XEmbed, QSystemTrayIcon::MiddleClick, {}},
        ActivationCase{"xembedUnknown", XEmbed, QSystemTrayIcon::Unknown, {}},
        ActivationCase{"sniActivate",
                       StatusNotifier,
                       QSystemTrayIcon::Trigger,
                       {kLeftClick, kLeftDoubleClick}},
        ActivationCase{"sniContextMenu", StatusNotifier, QSystemTrayIcon::Context, {kMenuRequest}},
        ActivationCase{"sniSecondaryActivate", StatusNotifier, QSystemTrayIcon::MiddleClick, {}},
        ActivationCase{"sniDoubleClick", StatusNotifier, QSystemTrayIcon::DoubleClick, {}},
        ActivationCase{"sniUnknown", StatusNotifier, QSystemTrayIcon::Unknown, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// One row of the placement table.
struct PointerCase {
    const char* name;
    // Each row gives this as a platform plugin name, a flag and the screens' names.
    PointerSetting setting;
    bool popupAtPointer;
};

void PrintTo(const PointerCase& pointer, std::ostream* out) { *out << pointer.name; }

class PopupPlacement : public ::testing::TestWithParam<PointerCase> {};

// By the table, xcb gives true only when the flag is false and no screen is named XWAYLAND.
// Wayland plugins give false, and offscreen gives true even with the flag set.
TEST_P(PopupPlacement, OpensAtThePointerOnlyWhereItsPositionIsTrue) {
    EXPECT_EQ(pointerPositionIsTrue(GetParam().setting), GetParam().popupAtPointer);
}

// Builds a QStringList from Latin-1 literals; screens({}) gives an empty list.
QStringList screens(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* name : names) list << QString::fromLatin1(name);
    return list;
}

// Each case is named by its name field, so a row can be picked with a GoogleTest filter.
INSTANTIATE_TEST_SUITE_P(
    Desktops, PopupPlacement,
    ::testing::Values(
        PointerCase{"plainX11", {QStringLiteral("xcb"), false, screens({"DP-1", "HDMI-1"})}, true},
        PointerCase{"xvfb", {QStringLiteral("xcb"), false, screens({"screen"})}, true},
        PointerCase{"xwaylandByDisplay", {QStringLiteral("xcb"), true, screens({"DP-1"})}, false},
        PointerCase{
            "xwaylandByOutput", {QStringLiteral("xcb"), false, screens({"XWAYLAND0"})}, false},
        PointerCase{"xwaylandSecondOutput",
                    {QStringLiteral("xcb"), false, screens({"XWAYLAND0", "XWAYLAND1"})},
                    false},
        PointerCase{"wayland", {QStringLiteral("wayland"), true, screens({"DP-1"})}, false},
        PointerCase{"waylandEgl", {QStringLiteral("wayland-egl"), true, screens({})}, false},
        PointerCase{
            "offscreen", {QStringLiteral("offscreen"), false, screens({"offscreen"})}, true},
        PointerCase{
            "offscreenInsideWayland", {QStringLiteral("offscreen"), true, screens({})}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lanpo::qt
