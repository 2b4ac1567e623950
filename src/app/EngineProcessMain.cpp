// The program's own helper for the browser engine's processes (its zygotes, and the renderer
// and utility processes they fork), used in place of Qt's QtWebEngineProcess where the
// engine's sandbox allows (desktop/BrowserEngineSetup). It starts the engine as Qt's helper
// does, with one step more: before the engine starts, it gives back the pages the system's
// loader touched to relocate the engine's library (its relocation and symbol tables, some
// 11 MB) and the rest of the load's code (os/IdleCodePages). Each process of the engine kept
// those mapped for its whole life, and two zygotes live as long as the program.

#include <QCoreApplication>
#include <ctime>
#include <string>
#include <vector>

#include "platform/qt/os/IdleCodePages.h"

namespace QtWebEngineCore {
// The engine's process entry, which Qt's own helper calls and the engine's library exports.
int processMain(int argc, const char** argv);
}  // namespace QtWebEngineCore

namespace sandbox {
// The time zone conversions that work inside the engine's sandbox, where the zone's file
// cannot be read: they ask the browser process. Exported by the engine's library.
struct tm* localtime_override(const time_t* timep);
struct tm* localtime_r_override(const time_t* timep, struct tm* result);
}  // namespace sandbox

// The C library's conversions, replaced in every process of the engine by the sandbox's (the
// executable's definitions come before the C library's), as Qt's helper does.
extern "C" {
__attribute__((visibility("default"))) struct tm* localtime(const time_t* timep) {
    return sandbox::localtime_override(timep);
}
__attribute__((visibility("default"))) struct tm* localtime_r(const time_t* timep,
                                                              struct tm* result) {
    return sandbox::localtime_r_override(timep, result);
}
}

int main(int argc, const char** argv) {
    // The engine finds its resources and locales through the application object, which may
    // rewrite the arguments it is given: it gets a copy, the engine the originals.
    std::vector<std::string> copies(argv, argv + argc);
    std::vector<char*> arguments;
    for (std::string& copy : copies) arguments.push_back(copy.data());
    arguments.push_back(nullptr);
    int count = argc;
    QCoreApplication application(count, arguments.data());
    lanpo::qt::os::releaseIdleCodePages();
    return QtWebEngineCore::processMain(argc, argv);
}
