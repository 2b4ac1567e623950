#pragma once

#include <QMenu>
#include <QPoint>
#include <memory>
#include <optional>
#include <string>

#include "platform/WindowDefinition.h"

namespace lanpo::qt::menus {

// The popup menu of a definition, drawn in the window's menu skin when it has one: each
// command with the icon the skin gives it, separators without. Every entry is shown,
// the leading separator too. An action's data is its item's place in the definition.
std::unique_ptr<QMenu> buildPopupMenu(const ControlDefinition& menu, const MenuSkin* skin);

// The skin a window's menus are drawn in: that of its menu-skin control, or none.
const MenuSkin* menuSkinOf(const WindowDefinition& window);

// Where a popup menu shows, and whether it starts on its first command (as a menu opened
// from the keyboard does, so that Return chooses at once and the arrows go on from there).
struct MenuPlace {
    QPoint at;
    bool firstCommandActive = false;
};

// Shows the popup menu and returns the caption of the chosen item once the menu has closed.
std::optional<std::string> execPopupMenu(const ControlDefinition& menu, const MenuSkin* skin,
                                         const MenuPlace& place);

}  // namespace lanpo::qt::menus
