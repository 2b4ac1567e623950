#include "platform/qt/tray/SystemTrayIcons.h"

#include "platform/WindowEvents.h"
#include "platform/qt/Conversions.h"
#include "platform/qt/ImageLoading.h"

namespace lanpo::qt {

// One mapping for every window's icon (tray:: in platform/WindowEvents.h):
//   Trigger      (left click)         -> 1
//   DoubleClick  (left double click)  -> 2, after a 1 for its first click
//   Context      (right click)        -> 3
//   anything else (a middle click)    -> no event
int trayOperationCode(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger:
            return tray::kLeftClick;
        case QSystemTrayIcon::DoubleClick:
            return tray::kLeftDoubleClick;
        case QSystemTrayIcon::Context:
            return tray::kMenuRequest;
        default:
            return 0;
    }
}

SystemTrayIcons::SystemTrayIcons(ActivationHandler onActivated)
    : m_onActivated(std::move(onActivated)) {}

SystemTrayIcons::~SystemTrayIcons() { removeAll(); }

QSystemTrayIcon* SystemTrayIcons::icon(WindowId window) const {
    const auto it = m_icons.find(window);
    return it == m_icons.end() ? nullptr : it->second.icon;
}

void SystemTrayIcons::set(WindowId window, const Bytes& iconFile, std::string_view tooltip) {
    Shown& shown = m_icons[window];
    if (shown.icon == nullptr) {
        shown.icon = new QSystemTrayIcon();
        QObject::connect(
            shown.icon, &QSystemTrayIcon::activated, shown.icon,
            [this, window](QSystemTrayIcon::ActivationReason reason) { report(window, reason); });
    }
    // The updater sets its icon again with every tooltip, once a second: decode it only
    // when the picture really changes.
    if (shown.iconFile != iconFile) {
        shown.icon->setIcon(iconFromIcoBytes(iconFile));
        shown.iconFile = iconFile;
    }
    shown.icon->setToolTip(toQString(tooltip));
    shown.icon->show();
}

void SystemTrayIcons::showMessage(WindowId window, std::string_view title, std::string_view text) {
    const auto it = m_icons.find(window);
    if (it == m_icons.end() || it->second.icon == nullptr) return;
    it->second.icon->showMessage(toQString(title), toQString(text));
}

void SystemTrayIcons::report(WindowId window, QSystemTrayIcon::ActivationReason reason) {
    const int code = trayOperationCode(reason);
    if (code == 0 || !m_onActivated) return;
    ++m_handlersRunning;
    m_onActivated(window, code);
    --m_handlersRunning;
    if (m_handlersRunning == 0) deleteRetired();
}

void SystemTrayIcons::remove(WindowId window) {
    const auto it = m_icons.find(window);
    if (it == m_icons.end()) return;
    // Not hidden here: hiding destroys the icon's own window at once, and this may run
    // inside that window's mouse handler (a tray menu command that ends the window). While
    // a tray handler is on the stack (its menu runs a nested loop) the icon waits until the
    // outermost one has returned; otherwise it goes once this handler has returned.
    QSystemTrayIcon* icon = it->second.icon;
    m_icons.erase(it);
    icon->disconnect();
    if (m_handlersRunning > 0) {
        m_retired.push_back(icon);
    } else {
        icon->deleteLater();
    }
}

void SystemTrayIcons::deleteRetired() {
    for (QSystemTrayIcon* icon : m_retired) icon->deleteLater();
    m_retired.clear();
}

void SystemTrayIcons::removeAll() {
    for (QSystemTrayIcon* icon : m_retired) delete icon;
    m_retired.clear();
    for (auto& [window, shown] : m_icons) delete shown.icon;
    m_icons.clear();
}

}  // namespace lanpo::qt
