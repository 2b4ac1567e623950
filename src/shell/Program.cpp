#include "shell/Program.h"

#include "platform/Platform.h"
#include "shell/Globals.h"

namespace lanpo::shell {

int runProgram() {
    initGlobals();
    platform().registerProgramEnd(&releaseGlobals);
    platform().loadWindow(WindowId::Main, std::nullopt, false);
    platform().runEventLoop();
    platform().endProgram(0);
    return 0;
}

namespace {

// Long enough for the chime to be heard starting; the program does not wait for its end.
constexpr int kChimeHeadStartMs = 100;
constexpr int kExitCode = 0;

}  // namespace

void exitAsConfirmed() {
    Platform& p = platform();
    p.playSound(p.asset(Asset::ExitSound));
    p.pause(kChimeHeadStartMs);
    p.endProgram(kExitCode);
}

void endOnRequest() { platform().endProgram(0); }

}  // namespace lanpo::shell
