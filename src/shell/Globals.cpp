/*
 * Defines the tray toggle flag and passes start-up and release on to the updater's state.
 */
#include "shell/Globals.h"

#include "updater/UpdaterState.h"

namespace lanpo::shell {

std::int32_t g_trayToggleState = 0;

void initGlobals() { updater::initUpdaterState(); }

void releaseGlobals() { updater::releaseUpdaterState(); }

}  // namespace lanpo::shell
