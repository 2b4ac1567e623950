#pragma once

namespace lanpo::desktop {

// Settings the browser engine must have before the application object exists: a lean
// process model (the client shows one page) and, only when running as root, no sandbox,
// which the engine refuses to run as root.
void prepareBrowserEngine();

// The program the engine runs its processes from, chosen once the application object exists
// (the program's own helper is found beside the program or with its modules), before the
// engine starts.
void chooseEngineProcess();

// Once the engine has started (it has read them), the environment variables set above for it
// alone are put back as they were, so that the programs the client starts do not inherit
// them.
void restoreEnvironmentAfterEngineStart();

}  // namespace lanpo::desktop
