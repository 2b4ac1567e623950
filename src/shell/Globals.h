#pragma once
// The program-wide state, in one place. Handlers of every subsystem use these by name;
// initGlobals creates the two objects of the download component and releaseGlobals
// releases them at the program's end.

#include <cstdint>
#include <memory>
#include <string>

#include "updater/DownloadParams.h"

namespace lanpo {

class DownloadTask;

// 0: the next tray toggle shows MainWindow; 1: it hides it.
extern std::int32_t g_trayToggleState;
extern std::int64_t g_downloadTotalSize;
extern DownloadTask* g_downloader;
// Which title-bar button effects are painted at the moment.
extern std::int32_t g_minBtnHover;
extern std::int32_t g_closeBtnHover;
extern std::int32_t g_minBtnPressed;
extern std::int32_t g_closeBtnPressed;
extern std::string g_installerPath;
extern std::unique_ptr<DownloadParams> g_downloadParams;
extern std::string g_updateUrl;
extern std::int64_t g_downloadStartTick;

void initGlobals();
void releaseGlobals();

}  // namespace lanpo
