#include "updater/UpdaterState.h"

#include "BuildConfig.h"
#include "platform/DownloadService.h"
#include "platform/Platform.h"
#include "platform/ServiceAddress.h"
#include "updater/DownloadStats.h"
#include "updater/UpdatePackage.h"

namespace lanpo::updater {

std::int64_t g_downloadTotalSize = 0;
DownloadTask* g_downloader = nullptr;
std::string g_installerPath;
std::unique_ptr<DownloadParams> g_downloadParams;
std::string g_updateUrl;
std::int64_t g_downloadStartTick = 0;

namespace {

// The installer needs a folder of the user's own that it may be written to and started from.
std::string installerFolder() {
    Platform& p = platform();
    std::string folder = p.specialFolderPath(SpecialFolder::Downloads);
    if (folder.empty()) folder = p.specialFolderPath(SpecialFolder::Temp);
    return folder;
}

}  // namespace

std::string updateUrl() {
    return serviceAddress(build::kDownloadHost, buildsUpdatePackage().urlPath);
}

std::string installerPath(const std::string& url) {
    return installerPathFor(installerFolder(), url);
}

void initUpdaterState() {
    g_downloader = platform().downloads().create();
    g_downloadParams = std::make_unique<DownloadParams>();
    platform().removeLeftPartFiles(installerPath(updateUrl()));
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
