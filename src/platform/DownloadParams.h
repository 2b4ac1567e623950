#pragma once
// The parameter record handed to the download component when a download starts. Its
// twenty fields keep the component's order; the settings whose meaning belongs to the
// component are carried along unchanged.

#include <cstdint>
#include <optional>
#include <string>

#include "BuildConfig.h"
#include "platform/SpeedLevel.h"

namespace lanpo {

// kind 3: total size known (value = bytes); kind 4: finished and verified; kind 5: failed.
// Always returns 0.
using DownloadEventCallback = std::int32_t (*)(std::int32_t kind, std::int32_t, std::int64_t value,
                                               std::int32_t, std::int32_t);
using DownloadStatusCallback = std::int32_t (*)(std::int32_t, const std::string&,
                                                const std::string&, std::int32_t, std::int32_t);

struct DownloadParams {
    std::int32_t setting1 = 1;
    std::string url;
    std::string targetPath;
    std::string ftpUser = "anonymous";
    std::string ftpPassword = build::kFtpAnonymousPassword;
    // See SpeedLevel.h.
    std::int32_t speedLevel = 1;
    std::int32_t setting7 = 0;
    std::int32_t setting8 = 20000;
    std::int32_t setting9 = 20000;
    std::int32_t setting10 = 20000;
    std::int32_t setting11 = 1000;
    std::int32_t setting12 = 20480;
    std::int32_t setting13 = 1024;
    DownloadStatusCallback onStatus = nullptr;
    DownloadEventCallback onEvent = nullptr;
    std::string setting16;
    std::int32_t setting17 = 1;
    std::string extensions = ".exe|.rar|.zip|.gif|.jpg|.mp3|.rm";
    std::optional<std::string> setting19;
    std::optional<std::string> setting20;
};

inline constexpr std::int32_t kDownloadEventTotalSize = 3;
inline constexpr std::int32_t kDownloadEventFinished = 4;
// The transfer or its signature check failed: nothing was kept and nothing will start.
// The value is one of DownloadFailure.
inline constexpr std::int32_t kDownloadEventFailed = 5;
enum class DownloadFailure : std::int32_t { Transfer = 1, Signature = 2 };

}  // namespace lanpo
