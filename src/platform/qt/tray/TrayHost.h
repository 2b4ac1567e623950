#pragma once
// The desktop's tray host as the icons meet it: which protocol QSystemTrayIcon speaks to
// it, and whether the icons carry the host's own menu.

namespace lanpo::qt::tray {

enum class TrayHostKind {
    XEmbed,          // an X11 notification area that embeds a window of ours
    StatusNotifier,  // a StatusNotifierItem host, reached over D-Bus
    None,            // no tray an icon could reach: a Wayland session without such a host
};

// Which menu a right click on an icon reaches, as checked on these hosts:
//   XEmbed (trayer; any X11 notification area): the icon is a window of ours and gets the
//     click itself; the skinned menu opens at the pointer. No menu is exported.
//   StatusNotifier: the icon exports the command menu (com.canonical.dbusmenu), since most
//     hosts draw an item's exported menu themselves and never ask the item for one:
//     xfce4-panel 4.18's status tray (X11), waybar 0.9.17's tray (sway, the client native
//     or on XWayland), GNOME Shell 43 with the AppIndicator extension 46 (X11) and KDE
//     Plasma 5.27's system tray (X11) show it on a right click and call no ContextMenu.
//     A host that still asks the item to show its own menu (ContextMenu) gets the skinned
//     menu at the pointer where the client can place a popup there (X11); elsewhere
//     (Wayland, XWayland) the pointer's place is unknown to the client, and the exported
//     menu is the only one.
struct TrayHost {
    TrayHostKind kind = TrayHostKind::XEmbed;
    // The icons export their command menu for the host to draw.
    bool menuInHost = false;
    // A host's request for the item's own menu opens the skinned menu at the pointer.
    bool ownMenuAtPointer = true;
};

// The host QSystemTrayIcon serves on this desktop. Qt decides once per process, when it
// makes its first icon: its D-Bus icon when the session bus has a StatusNotifierWatcher
// that reports a registered host, else the XEmbed icon, which needs an X11 display (on
// Wayland Qt's fallback only warns and shows nothing). This asks the same question the
// same way, and is asked at the same moment (before the first icon); the answer is kept,
// as Qt keeps its own.
TrayHostKind trayHostKind();

// The host of this desktop, with the menu rule above applied.
TrayHost probeTrayHost();

}  // namespace lanpo::qt::tray
