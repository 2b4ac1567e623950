#pragma once
// One builder per window definition; definition() in WindowDefinition.cpp picks among them.

#include "ui/WindowDefinition.h"

namespace lanpo::ui {

WindowDefinition mainWindowDefinition();
WindowDefinition splashWindowDefinition();
WindowDefinition exitConfirmWindowDefinition();
WindowDefinition aboutWindowDefinition();
WindowDefinition updatePromptWindowDefinition();
WindowDefinition updaterWindowDefinition();

// The skin of both tray menus; only the icon sheet differs.
MenuSkin menuSkin(std::string_view iconSheet, std::string_view iconMask, int iconCount);

}  // namespace lanpo::ui
