#pragma once

#include <optional>
#include <string>

#include "ui/WindowDefinition.h"

namespace lanpo::qt {

// Shows the popup menu at the pointer, drawn in the window's menu skin when it has one,
// and returns the caption of the chosen item once the menu has closed.
std::optional<std::string> execPopupMenu(const ui::ControlDefinition& menu,
                                         const ui::MenuSkin* skin);

}  // namespace lanpo::qt
