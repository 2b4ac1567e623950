#pragma once

#include <QMenu>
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

// Shows the popup menu at the pointer and returns the caption of the chosen item once the
// menu has closed.
std::optional<std::string> execPopupMenu(const ControlDefinition& menu, const MenuSkin* skin);

}  // namespace lanpo::qt::menus
