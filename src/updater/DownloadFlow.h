#pragma once
// The upgrade download as UpdaterWindow drives and shows it: 按钮1 starts it, the two
// timers follow it on the bar, the labels and the tray tooltip, and the component's
// reports end it: the verified installer is started, a failure leaves the window ready
// for another try.

#include <cstdint>
#include <string>

namespace lanpo::updater {

// 按钮1: fills g_downloadParams, starts the transfer and both timers.
void startDownload();
// 时钟, every 50 ms while a download runs: moves the bar, switches to the verifying note.
void onProgressTick();
// 时钟1, every 1000 ms while a download runs: percentage, sizes, speed and remaining time,
// or, while verifying, the final size and time once the file is complete on disk.
void onStatisticsTick();

// The component's event callback (DownloadEventCallback). Kind 3: `value` is the total size;
// 4: finished and verified; 5: failed, `value` is the DownloadFailure. Always 0.
std::int32_t onDownloadEvent(std::int32_t kind, std::int32_t reserved1, std::int64_t value,
                             std::int32_t reserved2, std::int32_t reserved3);
// The component's status callback (DownloadStatusCallback): the window shows nothing of it.
// Always 0.
std::int32_t onDownloadStatus(std::int32_t code, const std::string& url, const std::string& note,
                              std::int32_t reserved1, std::int32_t reserved2);

// Destroys UpdaterWindow with its tray icon, and stops its transfer: nobody is left to
// start what it would bring.
void endUpdaterWindow();

}  // namespace lanpo::updater
