#pragma once

#include <QtGlobal>

namespace lanpo::qt::browser {

// The module that holds every part of the program needing the browser engine
// (lanpo-browser: liblanpo-browser.so beside the executable or in
// lib/<multiarch>/lanpo-musicbox, lanpo-browser.dll beside the executable). Loaded at the
// first call and kept for the whole run: the engine cannot be unloaded. The address of the
// module's `entry`, or nullptr when the module or the entry cannot be had (said once on
// stderr; the program goes on without its browsers).
QFunctionPointer engineModuleEntry(const char* entry);

}  // namespace lanpo::qt::browser
