#include "shell/Globals.h"

#include "updater/UpdaterState.h"

namespace lanpo {

std::int32_t g_trayToggleState = 0;

void initGlobals() { initUpdaterState(); }

void releaseGlobals() { releaseUpdaterState(); }

}  // namespace lanpo
