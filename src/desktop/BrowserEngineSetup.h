#pragma once

#include <QString>

namespace lanpo::desktop {

// Settings the browser engine must have before the application object exists: a lean
// process model (the client shows one page) and, only when running as root, no sandbox,
// which the engine refuses to run as root.
void prepareBrowserEngine();

// The program the engine runs its processes from, chosen once the application object exists
// (the program's own helper is found beside the program or in its libexec folder), before the
// engine starts.
void chooseEngineProcess();

// What the choice above depends on.
struct EngineProcessFacts {
    bool userChoseOne = false;  // QTWEBENGINEPROCESS_PATH was set before the program's start
    bool runsAsRoot = false;    // the engine then runs without its sandbox
    // The system lets only programs with an AppArmor profile of their own make the user
    // namespaces the engine's sandbox is built on (Ubuntu, from 23.10): Qt's helper has one
    // there, the program's own has not.
    bool userNamespacesNeedProfile = false;
    QString helper;  // the program's own helper, empty when it is missing (a sanitizer build)
};

// The program's own helper (app/EngineProcessMain.cpp), which gives back the pages the loader
// touched to relocate the engine's library before the engine starts: each zygote kept them
// mapped for the whole session. Measured by make bench (bench/footprint), the tree with each
// page counted once: 164 -> 141 MiB. Empty where the engine is to run the helper it would
// have run: the user's, or Qt's where the program's could not have its sandbox or is missing.
QString engineProcessFor(const EngineProcessFacts& facts);

// Once the engine has started (it has read them), the environment variables set above for it
// alone are put back as they were, so that the programs the client starts do not inherit
// them.
void restoreEnvironmentAfterEngineStart();

}  // namespace lanpo::desktop
