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
//   that opens, runs afterwards. Where the client cannot open a popup at the pointer
//   (Wayland, XWayland), the icon carries the host's own menu with the same entries.
// QSystemTrayIcon speaks to both; SystemTrayIcons serves both kinds.

#include <functional>
#include <memory>
#include <string_view>

#include "platform/Types.h"

namespace lanpo::qt {

class TrayIcons {
public:
    // Called on the user-interface thread with the window whose icon was acted on and the
    // operation code of the action.
    using ActivationHandler = std::function<void(WindowId window, int code)>;
    // Called on the user-interface thread with the window whose icon carries the host's
    // menu and the caption of the entry chosen there.
    using MenuHandler = std::function<void(WindowId window, std::string_view item)>;

    TrayIcons();
    virtual ~TrayIcons();
    TrayIcons(const TrayIcons&) = delete;
    TrayIcons& operator=(const TrayIcons&) = delete;

    // Shows the window's icon, creating it the first time: the picture of an icon file (the
    // whole .ico file) and the tooltip.
    virtual void set(WindowId window, const Bytes& iconFile, std::string_view tooltip) = 0;
    // Takes the window's icon away; it reports nothing from now on. This may run inside a
    // handler of that very icon (a menu command that ends its window): the icon then lives
    // on, out of reach, until the handlers on the stack have returned.
    virtual void remove(WindowId window) = 0;
    // Destroys every icon at once: the program's end, once no handler is on the stack.
    virtual void removeAll() = 0;
    // A short message from the window's icon (the host's balloon or notification); nothing
    // when the window shows no icon.
    virtual void showMessage(WindowId window, std::string_view title, std::string_view text) = 0;
    // Whether the window's icon carries the host's menu: its menu is then the host's to show.
    virtual bool carriesHostMenu(WindowId window) const = 0;

    // The icons made last that still exist, for parts of the program that tell the user
    // something outside any window (the page's downloads); null when there are none.
    static TrayIcons* current();
};

// The icons for the desktop's tray host.
std::unique_ptr<TrayIcons> createTrayIcons(TrayIcons::ActivationHandler onActivated,
                                           TrayIcons::MenuHandler onMenuChosen);

}  // namespace lanpo::qt
