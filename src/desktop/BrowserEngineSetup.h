#pragma once

#include <QByteArray>
#include <QString>
#include <QVersionNumber>

namespace lanpo::desktop {

// Settings the browser engine must have before the application object exists: a lean
// process model (the client shows one page) and, only when running as root, no sandbox,
// which the engine refuses to run as root.
void prepareBrowserEngine();

// The script engine's flags for the page's memory, in the names of the given Qt WebEngine
// release's script engine.
QByteArray scriptEngineFlags(QVersionNumber engine);

// Once the engine has started (it has read them), the environment variables set above for it
// alone are put back as they were, so that the programs the client starts do not inherit
// them.
void restoreEnvironmentAfterEngineStart();

}  // namespace lanpo::desktop
