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

// One backend for every host kind for now: QSystemTrayIcon picks XEmbed or StatusNotifier
// itself. The choice of a backend by host kind belongs here.
std::unique_ptr<TrayIcons> createTrayIcons(TrayIcons::ActivationHandler onActivated) {
    return std::make_unique<SystemTrayIcons>(std::move(onActivated));
}

}  // namespace lanpo::qt
