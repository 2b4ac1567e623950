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

// Creates the download task and the parameter record, and removes the part files a download
// of an earlier run left behind when it ended in the middle (a crash, a power cut).
void initUpdaterState();
// Releases what exists of them, stopping a download in progress, and clears the addresses.
void releaseUpdaterState();

// This build's update: its address on the download host, and the file it is saved as in the
// user's download folder (their temporary folder when there is none), under the address's
// last piece, the package's own file name.
std::string updateUrl();
std::string installerPath(const std::string& url);

}  // namespace lanpo::updater
