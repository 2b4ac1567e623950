#pragma once
// What the updater keeps between its handlers: the download task and its parameter record
// (made when the program starts, released when it ends), the addresses of the current
// update and the download's total size and start time.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/DownloadParams.h"

namespace lanpo {
class DownloadTask;
}  // namespace lanpo

namespace lanpo::updater {

extern std::int64_t g_downloadTotalSize;
extern DownloadTask* g_downloader;
extern std::string g_installerPath;
extern std::unique_ptr<DownloadParams> g_downloadParams;
extern std::string g_updateUrl;
extern std::int64_t g_downloadStartTick;

// Creates the download task and the parameter record.
void initUpdaterState();
// Releases what exists of them, stopping a download in progress, and clears the addresses.
void releaseUpdaterState();

}  // namespace lanpo::updater
