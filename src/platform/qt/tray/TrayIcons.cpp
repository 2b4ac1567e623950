#include "platform/qt/tray/TrayIcons.h"

#include "platform/qt/tray/SystemTrayIcons.h"

namespace lanpo::qt {

namespace {
TrayIcons* g_current = nullptr;
}  // namespace

TrayIcons::TrayIcons() { g_current = this; }

TrayIcons::~TrayIcons() {
    if (g_current == this) g_current = nullptr;
}

TrayIcons* TrayIcons::current() { return g_current; }

// One backend for both host kinds: QSystemTrayIcon picks XEmbed or StatusNotifier itself,
// and SystemTrayIcons follows the same choice for what differs between them.
std::unique_ptr<TrayIcons> createTrayIcons(TrayIcons::ActivationHandler onActivated,
                                           TrayIcons::MenuHandler onMenuChosen) {
    return std::make_unique<SystemTrayIcons>(std::move(onActivated), std::move(onMenuChosen));
}

}  // namespace lanpo::qt
