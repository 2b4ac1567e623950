#pragma once
// The program's icons in the notification area: one per window at most, each reporting the
// pointer's actions on it as the tray operation codes of its window (tray:: in
// platform/WindowEvents.h).
//
// Tray hosts come in two kinds (TrayHost.h):
// - XEmbed trays on X11: the icon is a small window of ours embedded in the host's panel.
//   It receives the pointer's events itself, so clicks, double clicks and the context
//   request arrive as they happen, and a handler (with its menu) runs inside that window's
//   mouse handler. Hiding the icon destroys that window at once.
// - StatusNotifier hosts (KDE Plasma, GNOME with AppIndicator, most Wayland panels): the
//   host draws the icon and calls the program over D-Bus, waiting for the answer. There the
//   host's primary activation acts like the double click, and a tray event returns to the
//   event loop at once (the call gets its answer); its handler, with the menu and whatever
//   that opens, runs afterwards. The icon carries the command menu for the host to draw,
//   with the same entries as the skinned one; a host that asks for the item's own menu
//   instead gets the skinned menu where the client can place it at the pointer (the rule
//   and the hosts it was checked on are in TrayHost.h).
// QSystemTrayIcon speaks to both; TrayIcons serves both kinds.

#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.h"
#include "platform/WindowDefinition.h"
#include "platform/qt/tray/TrayHost.h"

class QMenu;

namespace lanpo::qt::tray {

class TrayIcons {
public:
    // Called on the user-interface thread with the window whose icon was acted on and the
    // operation code of the action.
    using ActivationHandler = std::function<void(WindowId window, int code)>;
    // Called on the user-interface thread with the window whose icon carries the host's
    // menu and the caption of the entry chosen there.
    using MenuHandler = std::function<void(WindowId window, std::string_view item)>;
    using HostProbe = std::function<TrayHost()>;

    // The windows' menus come from `definitions`. `probeHost` runs once, right before the
    // first icon is made: Qt chooses its backend then, for good.
    TrayIcons(WindowDefinitions definitions, ActivationHandler onActivated,
              MenuHandler onMenuChosen = {}, HostProbe probeHost = probeTrayHost);
    ~TrayIcons();
    TrayIcons(const TrayIcons&) = delete;
    TrayIcons& operator=(const TrayIcons&) = delete;

    // Shows the window's icon: the picture of an icon file (the whole .ico file) and the
    // tooltip. A window's first icon is made on the next turn of the event loop.
    void set(WindowId window, const Bytes& iconFile, std::string_view tooltip);
    // Takes the window's icon away; it reports nothing from now on. This may run inside a
    // handler of that very icon (a menu command that ends its window): the icon then lives
    // on, out of reach, until the handlers on the stack have returned.
    void remove(WindowId window);
    // Destroys every icon at once: the program's end, once no handler is on the stack.
    void removeAll();
    // A short message from the window's icon (the host's balloon or notification); nothing
    // when the window shows no icon.
    void showMessage(WindowId window, std::string_view title, std::string_view text);
    // Whether the window's icon carries the host's menu.
    bool carriesHostMenu(WindowId window) const;
    // Whether the window's menu is the host's alone to show: its icon carries the host's
    // menu, and the client cannot place a menu of its own at the pointer.
    bool leavesMenuToHost(WindowId window) const;

    // The window's icon, or null (also before its turn has come); for tests that act on it.
    QSystemTrayIcon* icon(WindowId window) const;

private:
    struct Shown {
        QSystemTrayIcon* icon = nullptr;
        QMenu* hostMenu = nullptr;  // the menu the host shows, where the icon carries one
        Bytes iconFile;             // what the icon shows
    };

    // An icon set for a window that has none yet, waiting for its turn.
    struct Wanted {
        Bytes iconFile;
        std::string tooltip;
    };

    void show(WindowId window, const Bytes& iconFile, std::string_view tooltip);
    void makeWanted(WindowId window);
    const TrayHost& host();
    void attachHostMenu(WindowId window, Shown& shown);
    void report(WindowId window, QSystemTrayIcon* icon, QSystemTrayIcon::ActivationReason reason);
    void deliver(WindowId window, QSystemTrayIcon* icon, std::function<void()> handler);
    void runHandler(const std::function<void()>& handler);
    bool isShown(WindowId window, const QSystemTrayIcon* icon) const;
    void deleteRetired();

    WindowDefinitions m_definitions;
    ActivationHandler m_onActivated;
    MenuHandler m_onMenuChosen;
    HostProbe m_probeHost;
    std::optional<TrayHost> m_host;
    std::map<WindowId, Shown> m_icons;
    std::map<WindowId, Wanted> m_wanted;
    // The context of the turns queued for wanted icons: they go with the icons.
    QObject m_turns;
    // Icons taken away while a handler ran, kept until no handler is on the stack.
    std::vector<Shown> m_retired;
    int m_handlersRunning = 0;
};

}  // namespace lanpo::qt::tray
