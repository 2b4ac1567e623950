#pragma once

#include <QString>

namespace lanpo::desktop {

// Settings the browser engine must have before the application object exists: a lean
// process model (the client shows one page) and, only when running as root, no sandbox,
// which the engine refuses to run as root.
void prepareBrowserEngine();

// Once the engine has started (it has read them), the environment variables set above for it
// alone are put back as they were, so that the programs the client starts do not inherit
// them.
void restoreEnvironmentAfterEngineStart();

}  // namespace lanpo::desktop
