#pragma once
// How the pointer's actions on a tray icon, as Qt reports them, become the tray operation
// codes of the icon's window (tray:: in platform/WindowEvents.h).

#include <QSystemTrayIcon>
#include <vector>

#include "platform/qt/tray/TrayHost.h"

namespace lanpo::qt::tray {

// The tray operation code of one of Qt's activation reasons on an XEmbed tray; 0 for a
// reason that raises none.
int trayOperationCode(QSystemTrayIcon::ActivationReason reason);

// The tray operation codes one of Qt's activation reasons raises on a host of the kind, in
// the order they are reported; none for a reason that raises none.
std::vector<int> trayOperationCodes(TrayHostKind host, QSystemTrayIcon::ActivationReason reason);

}  // namespace lanpo::qt::tray
