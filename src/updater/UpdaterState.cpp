#include "updater/UpdaterState.h"

#include "platform/DownloadService.h"
#include "platform/Platform.h"

namespace lanpo::updater {

std::int64_t g_downloadTotalSize = 0;
DownloadTask* g_downloader = nullptr;
std::string g_installerPath;
std::unique_ptr<DownloadParams> g_downloadParams;
std::string g_updateUrl;
std::int64_t g_downloadStartTick = 0;

void initUpdaterState() {
    g_downloader = platform().downloads().create();
    g_downloadParams = std::make_unique<DownloadParams>();
}

void releaseUpdaterState() {
    if (g_downloader != nullptr) {
        platform().downloads().destroy(g_downloader);
        g_downloader = nullptr;
    }
    g_installerPath.clear();
    g_downloadParams.reset();
    g_updateUrl.clear();
}

}  // namespace lanpo::updater
