#pragma once

namespace lanpo::desktop {

// Settings the browser engine must have before the application object exists: a lean
// process model (the client shows one page) and, only when running as root, no sandbox,
// which the engine refuses to run as root.
void prepareBrowserEngine();

}  // namespace lanpo::desktop
