#pragma once

#include "platform/WindowEvents.h"

namespace lanpo {

// The mouse handlers of MainWindow's painted title bar (the canvas 画板).
void onTitleBarMouse(MouseEvent kind, int x, int y);

}  // namespace lanpo
