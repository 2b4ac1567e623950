#include "platform/qt/tray/TrayOperationCodes.h"

#include "platform/WindowEvents.h"

namespace lanpo::qt::tray {

// One mapping for every window's icon (tray:: in platform/WindowEvents.h), by host kind.
//
// XEmbed: the icon is a window of ours and sees the pointer itself.
//   Trigger      (left click)         -> 1
//   DoubleClick  (left double click)  -> 2, after a 1 for its first click
//   Context      (right click)        -> 3
//   anything else (a middle click)    -> no event
int trayOperationCode(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger:
            return ::lanpo::tray::kLeftClick;
        case QSystemTrayIcon::DoubleClick:
            return ::lanpo::tray::kLeftDoubleClick;
        case QSystemTrayIcon::Context:
            return ::lanpo::tray::kMenuRequest;
        default:
            return 0;
    }
}

// StatusNotifier: the host calls the item with what the user meant, and Qt turns each call
// into one reason. Such hosts have no double click; their primary activation (a click, or
// Enter on the item) is the user's "open it".
//   Trigger      (Activate)           -> 1 then 2, as the XEmbed double click reports them:
//                                        each window's icon does what its double click does
//                                        (MainWindow toggles on 2, UpdaterWindow restores on
//                                        1 and ignores 2)
//   Context      (ContextMenu)        -> 3
//   MiddleClick  (SecondaryActivate)  -> no event
//   anything else                     -> no event
std::vector<int> trayOperationCodes(TrayHostKind host, QSystemTrayIcon::ActivationReason reason) {
    if (host == TrayHostKind::StatusNotifier) {
        switch (reason) {
            case QSystemTrayIcon::Trigger:
                return {::lanpo::tray::kLeftClick, ::lanpo::tray::kLeftDoubleClick};
            case QSystemTrayIcon::Context:
                return {::lanpo::tray::kMenuRequest};
            default:
                return {};
        }
    }
    const int code = trayOperationCode(reason);
    if (code == 0) return {};
    return {code};
}

}  // namespace lanpo::qt::tray
