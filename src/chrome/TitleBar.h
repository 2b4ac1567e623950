#pragma once
// MainWindow's painted title bar on the canvas 画板: the hover and pressed looks of its
// minimise and close buttons, what a release on them does, and the window move started by
// a press anywhere else. The flags of TitleBarState.h remember which looks are painted.

#include "chrome/ColorEffects.h"
#include "platform/WindowEvents.h"

namespace lanpo::chrome {

// Draws both buttons in their normal look and makes the result the canvas's background,
// from which the hover and press effects are restored later.
void paintInitialTitleBar();

// The mouse handlers of 画板: hover handling on a move, press handling on a left-button
// press, release handling on its release.
void onTitleBarMouse(MouseEvent kind, int x, int y);

// Recolours the effect's button area on the canvas pixel by pixel, column by column.
void paintButtonEffect(ButtonEffect effect);

}  // namespace lanpo::chrome
