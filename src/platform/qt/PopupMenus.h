#pragma once

#include <QMenu>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>

#include "ui/WindowDefinition.h"

namespace lanpo::qt {

// The popup menu of a definition, drawn in the window's menu skin when it has one: each
// command with the icon the skin gives it, separators without. Every entry is shown,
// the leading separator too. An action's data is its item's place in the definition.
std::unique_ptr<QMenu> buildPopupMenu(const ui::ControlDefinition& menu, const ui::MenuSkin* skin);

// The skin a window's menus are drawn in: that of its menu-skin control, or none.
const ui::MenuSkin* menuSkinOf(const ui::WindowDefinition& window);

// Shows the popup menu at the pointer and returns the caption of the chosen item once the
// menu has closed.
std::optional<std::string> execPopupMenu(const ui::ControlDefinition& menu,
                                         const ui::MenuSkin* skin);

// What the client knows of the pointer where it runs, to decide whether a popup of its own
// can open where the user is.
struct PointerSetting {
    QString platformName;         // Qt's platform plugin: "xcb", "wayland", "offscreen" ...
    bool waylandDisplay = false;  // WAYLAND_DISPLAY is set
    QStringList screenNames;      // the screens' output names
};

// Whether the pointer's position as Qt reports it is global and true, so a menu opened
// there opens where the user is. Native Wayland gives a client no global position at all.
// XWayland (an X11 client inside a Wayland session: WAYLAND_DISPLAY set, or outputs named
// XWAYLAND<n>) reports the position it last saw over an X window, stale while the pointer
// is over a Wayland surface such as the panel. Plain X11 and the other platforms do.
bool pointerPositionIsTrue(const PointerSetting& setting);

// The rule above for the running program.
bool canPlacePopupAtPointer();

}  // namespace lanpo::qt
