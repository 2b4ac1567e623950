#pragma once
// The program-wide set-up and release: initGlobals runs first thing at start, and
// releaseGlobals is registered as the program-end routine. The state itself lives with the
// subsystem that uses it: the tray toggle here, the title bar's flags in chrome/
// (TitleBarState.h), the download in updater/ (UpdaterState.h).

#include <cstdint>

namespace lanpo::shell {

// 0: the next tray toggle shows MainWindow; 1: it hides it.
extern std::int32_t g_trayToggleState;

void initGlobals();
void releaseGlobals();

}  // namespace lanpo::shell
