#pragma once
// MainWindow's painted title bar on the canvas 画板: the hover and pressed looks of its
// minimise and close buttons, what a release on them does, and the window move started by
// a press anywhere else. Four globals (g_minBtnHover, g_closeBtnHover, g_minBtnPressed,
// g_closeBtnPressed) remember which looks are painted, so that each look is painted once per
// entry or press rather than on every mouse move.

#include "chrome/ColorEffects.h"
#include "platform/WindowEvents.h"

namespace lanpo {

// The mouse handlers of 画板, by event kind.
void onTitleBarMouse(MouseEvent kind, int x, int y);

void titleBarHover(int x, int y);
void titleBarPress(int x, int y);
void titleBarRelease(int x, int y);

// Recolours the effect's button area on the canvas pixel by pixel, column by column.
void paintButtonEffect(ButtonEffect effect);

}  // namespace lanpo
