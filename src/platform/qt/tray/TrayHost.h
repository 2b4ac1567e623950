#pragma once
// The desktop's tray host as the icons meet it: which protocol QSystemTrayIcon speaks to
// it, and whether the icons carry the host's own menu.

namespace lanpo::qt::tray {

enum class TrayHostKind {
    XEmbed,          // an X11 notification area that embeds a window of ours
    StatusNotifier,  // a StatusNotifierItem host, reached over D-Bus
    None,            // no tray an icon could reach: a Wayland session without such a host
};

struct TrayHost {
    TrayHostKind kind = TrayHostKind::XEmbed;
    // The icons carry the host's menu (exported over D-Bus) instead of opening the skinned
    // menu at the pointer: a StatusNotifier host on a desktop where the client cannot place
    // a popup of its own.
    bool menuInHost = false;
};

// The host QSystemTrayIcon serves on this desktop. Qt decides once per process, when it
// makes its first icon: its D-Bus icon when the session bus has a StatusNotifierWatcher
// that reports a registered host, else the XEmbed icon, which needs an X11 display (on
// Wayland Qt's fallback only warns and shows nothing). This asks the same question the
// same way, and is asked at the same moment (before the first icon); the answer is kept,
// as Qt keeps its own.
TrayHostKind trayHostKind();

// The host of this desktop, with the menu rule applied.
TrayHost probeTrayHost();

}  // namespace lanpo::qt::tray
