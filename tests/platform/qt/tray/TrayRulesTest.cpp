// The operation codes each kind of tray host raises for each of Qt's activation reasons.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/WindowEvents.h"
#include "platform/qt/tray/TrayOperationCodes.h"

namespace lanpo::qt::tray {
namespace {

struct ActivationCase {
    const char* name;
    TrayHostKind host;
    QSystemTrayIcon::ActivationReason reason;
    std::vector<int> codes;
};

void PrintTo(const ActivationCase& activation, std::ostream* out) { *out << activation.name; }

class TrayActivationCodes : public ::testing::TestWithParam<ActivationCase> {};

TEST_P(TrayActivationCodes, AreTheCodesOfTheHostsKind) {
    EXPECT_EQ(trayOperationCodes(GetParam().host, GetParam().reason), GetParam().codes);
}

using enum TrayHostKind;
using ::lanpo::tray::kLeftClick, ::lanpo::tray::kLeftDoubleClick, ::lanpo::tray::kMenuRequest;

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

}  // namespace
}  // namespace lanpo::qt::tray
