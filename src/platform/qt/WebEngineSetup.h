#pragma once

namespace lanpo::qt {

// Settings the browser engine must have before the application object exists: a lean
// process model (the client shows one page) and, only when running as root, no sandbox,
// which the engine refuses to run as root.
void prepareWebEngine();

}  // namespace lanpo::qt
