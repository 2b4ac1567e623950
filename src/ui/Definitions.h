#pragma once
// The program's windows: one builder per window definition, and definition(), which picks
// among them by the window's id.

#include "platform/WindowDefinition.h"

namespace lanpo::ui {

// The definition of `window`, built once.
const WindowDefinition& definition(WindowId window);

WindowDefinition mainWindowDefinition();
WindowDefinition splashWindowDefinition();
WindowDefinition exitConfirmWindowDefinition();
WindowDefinition aboutWindowDefinition();
WindowDefinition updatePromptWindowDefinition();
WindowDefinition updaterWindowDefinition();

// The skin of both tray menus; only the icon sheet differs.
MenuSkin menuSkin(std::string_view iconSheet, std::string_view iconMask, int iconCount);

}  // namespace lanpo::ui
