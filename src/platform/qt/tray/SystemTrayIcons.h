#pragma once

#include <QSystemTrayIcon>
#include <map>
#include <vector>

#include "platform/qt/tray/TrayIcons.h"

namespace lanpo::qt {

// The tray operation code of one of Qt's activation reasons; 0 for a reason that raises
// none.
int trayOperationCode(QSystemTrayIcon::ActivationReason reason);

// Tray icons on QSystemTrayIcon.
class SystemTrayIcons : public TrayIcons {
public:
    explicit SystemTrayIcons(ActivationHandler onActivated);
    ~SystemTrayIcons() override;

    void set(WindowId window, const Bytes& iconFile, std::string_view tooltip) override;
    void remove(WindowId window) override;
    void removeAll() override;
    void showMessage(WindowId window, std::string_view title, std::string_view text) override;

    // The window's icon, or null; for tests that act on it.
    QSystemTrayIcon* icon(WindowId window) const;

private:
    struct Shown {
        QSystemTrayIcon* icon = nullptr;
        Bytes iconFile;  // what the icon shows
    };

    void report(WindowId window, QSystemTrayIcon::ActivationReason reason);
    void deleteRetired();

    ActivationHandler m_onActivated;
    std::map<WindowId, Shown> m_icons;
    // Icons taken away while a handler ran, kept until no handler is on the stack.
    std::vector<QSystemTrayIcon*> m_retired;
    int m_handlersRunning = 0;
};

}  // namespace lanpo::qt
