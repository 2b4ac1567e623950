#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>
#include <type_traits>
#include <utility>

namespace lanpo::qt::modules {

// A part of the program kept in a module of its own (lib<name>.so beside the executable or
// in lib/<multiarch>/lanpo-musicbox, <name>.dll beside the executable), so that the
// libraries only it needs are loaded at its first use rather than before the splash.
// Measured with the start-up benchmark, the program before and after interleaved in one run
// of 8 rounds on a loaded machine: moving the sound and the download parts out took the
// executable from 90 linked libraries to 57 (a bare Qt window: 48) and the splash from
// 1.69x to 1.51x the bare window (315 -> 281 ms), the main window fully shown no later
// (4656 -> 4503 ms).
struct ProgramModule {
    const char* name;
    // What the program goes on without when the module cannot be had, for the note on
    // stderr ("its browsers").
    const char* without;
};

// The browser engine and everything needing it: the engine's libraries are most of what
// the program links, and the system's loader takes about 100 ms over them.
inline constexpr ProgramModule kBrowserModule{"lanpo-browser", "its browsers"};
// The exit chime's player on Qt Multimedia: Qt Multimedia and the sound server's libraries
// are a dozen libraries the loader would resolve before the splash, for one sound at exit.
inline constexpr ProgramModule kSoundModule{"lanpo-sound", "sound"};
// The download component on libcurl: curl's TLS, Kerberos and LDAP chain is some 30
// libraries the loader would resolve before the splash, for the updater's download only.
inline constexpr ProgramModule kDownloadModule{"lanpo-download", "downloads"};

// Opens the file of every module now, as the program starts, and loads each later from the
// file it opened: an update installed while the program runs renames newer modules over
// these, whose interface may differ from what this build calls, and the running program must
// never load one of them. Call once, after the application object exists.
void holdModuleFiles();

// The address of the module's `entry`, the module loaded at the first call and kept for the
// whole run (the browser engine cannot be unloaded, nor a thread's code while it runs), or
// nullptr when the module or the entry cannot be had (said once on stderr).
QFunctionPointer moduleEntry(const ProgramModule& module, const char* entry);

// What the module's `entry` (a function of type Entry that returns a new object) makes of
// `arguments`, owned by the caller; nullptr when the module or the entry cannot be had.
template <typename Entry, typename... Arguments>
auto makeFromModule(const ProgramModule& module, const char* entry, Arguments&&... arguments) {
    using Made = std::remove_pointer_t<std::invoke_result_t<Entry, Arguments...>>;
    const auto made = reinterpret_cast<Entry>(moduleEntry(module, entry));
    return made != nullptr ? std::unique_ptr<Made>(made(std::forward<Arguments>(arguments)...))
                           : nullptr;
}

}  // namespace lanpo::qt::modules
