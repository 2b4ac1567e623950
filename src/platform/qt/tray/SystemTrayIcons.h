#pragma once

#include <QSystemTrayIcon>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/qt/tray/TrayHost.h"
#include "platform/qt/tray/TrayIcons.h"

class QMenu;

namespace lanpo::qt {

// The tray operation code of one of Qt's activation reasons on an XEmbed tray; 0 for a
// reason that raises none.
int trayOperationCode(QSystemTrayIcon::ActivationReason reason);

// The tray operation codes one of Qt's activation reasons raises on a host of the kind, in
// the order they are reported; none for a reason that raises none.
std::vector<int> trayOperationCodes(TrayHostKind host, QSystemTrayIcon::ActivationReason reason);

// Tray icons on QSystemTrayIcon.
class SystemTrayIcons : public TrayIcons {
public:
    using HostProbe = std::function<TrayHost()>;

    // `probeHost` runs once, right before the first icon is made: Qt chooses its backend
    // then, for good.
    explicit SystemTrayIcons(ActivationHandler onActivated, MenuHandler onMenuChosen = {},
                             HostProbe probeHost = probeTrayHost);
    ~SystemTrayIcons() override;

    void set(WindowId window, const Bytes& iconFile, std::string_view tooltip) override;
    void remove(WindowId window) override;
    void removeAll() override;
    void showMessage(WindowId window, std::string_view title, std::string_view text) override;
    bool carriesHostMenu(WindowId window) const override;

    // The window's icon, or null; for tests that act on it.
    QSystemTrayIcon* icon(WindowId window) const;

private:
    struct Shown {
        QSystemTrayIcon* icon = nullptr;
        QMenu* hostMenu = nullptr;  // the menu the host shows, where the icon carries one
        Bytes iconFile;             // what the icon shows
    };

    const TrayHost& host();
    void attachHostMenu(WindowId window, Shown& shown);
    void report(WindowId window, QSystemTrayIcon* icon, QSystemTrayIcon::ActivationReason reason);
    void deliver(WindowId window, QSystemTrayIcon* icon, std::function<void()> handler);
    void runHandler(const std::function<void()>& handler);
    bool isShown(WindowId window, const QSystemTrayIcon* icon) const;
    void deleteRetired();

    ActivationHandler m_onActivated;
    MenuHandler m_onMenuChosen;
    HostProbe m_probeHost;
    std::optional<TrayHost> m_host;
    std::map<WindowId, Shown> m_icons;
    // Icons taken away while a handler ran, kept until no handler is on the stack.
    std::vector<Shown> m_retired;
    int m_handlersRunning = 0;
};

}  // namespace lanpo::qt
