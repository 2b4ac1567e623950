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

void endOnRequest() { platform().endProgram(0); }

}  // namespace lanpo::shell
