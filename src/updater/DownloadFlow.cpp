#include "updater/DownloadFlow.h"

#include <string_view>

#include "platform/DownloadParams.h"
#include "platform/DownloadService.h"
#include "platform/Platform.h"
#include "ui/UpdateTexts.h"
#include "ui/UpdaterWindowNames.h"
#include "updater/DownloadStats.h"
#include "updater/UpdatePackage.h"
#include "updater/UpdaterState.h"

namespace lanpo::updater {

namespace {

using namespace ui::updater_window;

constexpr std::string_view kConnectingNote = "正在连接下载服务器...";
constexpr std::string_view kVerifyingNote = "正在效验版本!";
constexpr std::string_view kCompleteNote = "已完成:100%";
constexpr std::string_view kFinishedNote = "下载已完成!";
constexpr std::string_view kTransferFailedNote = "下载失败!";
constexpr std::string_view kSignatureFailedNote = "校验失败!";

ControlRef control(std::string_view name) { return {WindowId::Updater, std::string(name)}; }

void setText(std::string_view label, std::string_view text) {
    platform().setCaption(control(label), text);
}

void setTrayTooltip(std::string_view text) {
    Platform& p = platform();
    p.setTrayIcon(WindowId::Updater, p.asset(Asset::UpdaterIcon), text);
}

void stopTimers() {
    platform().setTimerInterval(control(kProgressTimer), 0);
    platform().setTimerInterval(control(kStatisticsTimer), 0);
}

void fillDownloadParams() {
    DownloadParams& params = *g_downloadParams;
    params.url = g_updateUrl;
    params.speedLevel = platform().selectedItemValue(control(kSpeedList));
    params.targetPath = g_installerPath;
    params.onEvent = onDownloadEvent;
    params.onStatus = onDownloadStatus;
    params.ftpUser.clear();
    params.ftpPassword.clear();
}

// The file is complete on disk: final size and time, and nothing more to follow. An older
// installer of the same size at the same path does not count: this download's bytes must
// all have arrived too.
void showCompleteIfFileIsWhole() {
    Platform& p = platform();
    if (p.fileSize(g_installerPath) != g_downloadTotalSize ||
        p.downloads().receivedBytes(g_downloader) != g_downloadTotalSize) {
        return;
    }
    setText(kSizeLabel, fileSizeText(g_downloadTotalSize));
    setText(kTimeLabel, totalTimeText(p.tickCount() - g_downloadStartTick));
    setText(kProgressLabel, kCompleteNote);
    setTrayTooltip(p.caption(control(kProgressLabel)));
    stopTimers();
}

void showStatistics() {
    Platform& p = platform();
    DownloadService& downloads = p.downloads();
    setText(kProgressLabel, percentText(p.position(control(kBar))));
    setTrayTooltip(p.caption(control(kProgressLabel)));
    setText(kSizeLabel, progressText(downloads.receivedBytes(g_downloader), g_downloadTotalSize));
    setText(kSpeedLabel, speedText(downloads.currentSpeed(g_downloader)));
    const std::int64_t received = downloads.receivedBytes(g_downloader);
    // No estimate while the rate is still 0, and none for the last second: the label keeps
    // the previous one.
    if (const auto remaining =
            remainingTimeText(g_downloadTotalSize, received, downloads.overallRate())) {
        setText(kTimeLabel, *remaining);
    }
}

// The verified package goes to the desktop's default action: the setup program starts, a
// Debian package opens in the desktop's software installer. Where nothing opens a Debian
// package, the user learns from the main window's icon (the updater's goes with its window)
// where it is and how to install it. A setup program that does not start shows nothing.
void runInstaller() {
    Platform& p = platform();
    if (p.openFile(g_installerPath)) return;
    if (const auto note = unopenedPackageNote(buildsUpdatePackage().system, g_installerPath)) {
        p.showTrayMessage(WindowId::Main, note->title, note->text);
    }
}

void finishDownload() {
    setText(kSpeedLabel, kFinishedNote);
    setTrayTooltip(kFinishedNote);
    runInstaller();
    endUpdaterWindow();
}

std::string_view failureNote(DownloadFailure failure) {
    namespace texts = ui::update_texts;
    switch (failure) {
        case DownloadFailure::Signature:
            return kSignatureFailedNote;
        case DownloadFailure::OtherProgram:
            return texts::kOtherProgramNote;
        case DownloadFailure::NotNewer:
            return texts::kNotNewerNote;
        case DownloadFailure::OtherMachine:
            return texts::kOtherMachineNote;
        case DownloadFailure::PackageUnreadable:
            return texts::kPackageUnreadableNote;
        case DownloadFailure::Transfer:
            break;
    }
    return kTransferFailedNote;
}

// The component has removed whatever it had written and will report nothing more. The
// window goes back to its idle display, ready for another try, with the failure in place
// of the speed; nothing is started.
void failDownload(DownloadFailure failure) {
    const std::string_view note = failureNote(failure);
    stopTimers();
    platform().setPosition(control(kBar), 0);
    setText(kProgressLabel, kIdleProgressCaption);
    setText(kSizeLabel, kIdleSizeCaption);
    setText(kTimeLabel, "");
    setText(kSpeedLabel, note);
    setTrayTooltip(note);
    platform().setDisabled(control(kStartButton), false);
}

}  // namespace

void startDownload() {
    Platform& p = platform();
    fillDownloadParams();
    p.downloads().start(g_downloader, *g_downloadParams);
    p.setDisabled(control(kStartButton), true);
    setText(kSizeLabel, kConnectingNote);
    p.setTimerInterval(control(kStatisticsTimer), kStatisticsTimerMs);
    p.setTimerInterval(control(kProgressTimer), kProgressTimerMs);
    g_downloadStartTick = p.tickCount();
}

void onProgressTick() {
    Platform& p = platform();
    if (g_downloadTotalSize != 0) {
        const std::int64_t received = p.downloads().receivedBytes(g_downloader);
        p.setPosition(control(kBar), barPosition(received, g_downloadTotalSize));
    }
    // Checked on every tick, so that the statistics never show more than 99 %.
    if (p.position(control(kBar)) > kVerifyingThreshold) {
        setText(kProgressLabel, "");
        setText(kSizeLabel, "");
        setText(kSpeedLabel, kVerifyingNote);
        p.setPosition(control(kBar), kProgressScale);
    }
}

void onStatisticsTick() {
    if (platform().caption(control(kSpeedLabel)) == kVerifyingNote) {
        showCompleteIfFileIsWhole();
    } else if (g_downloadTotalSize != 0) {
        showStatistics();
    }
}

std::int32_t onDownloadEvent(std::int32_t kind, std::int32_t /*reserved1*/, std::int64_t value,
                             std::int32_t /*reserved2*/, std::int32_t /*reserved3*/) {
    switch (kind) {
        case kDownloadEventTotalSize:
            g_downloadTotalSize = value;
            break;
        case kDownloadEventFinished:
            finishDownload();
            break;
        case kDownloadEventFailed:
            failDownload(static_cast<DownloadFailure>(value));
            break;
        default:
            break;
    }
    return 0;
}

std::int32_t onDownloadStatus(std::int32_t /*code*/, const std::string& /*url*/,
                              const std::string& /*note*/, std::int32_t /*reserved1*/,
                              std::int32_t /*reserved2*/) {
    return 0;
}

void endUpdaterWindow() {
    Platform& p = platform();
    if (g_downloader != nullptr) p.downloads().cancel(g_downloader);
    p.destroyWindow(WindowId::Updater);
}

}  // namespace lanpo::updater
