#pragma once
// The parameter record handed to the download component when a download starts: what to
// fetch and where to put it, the FTP login, how fast to receive, and the two callbacks the
// component reports through.

#include <cstdint>
#include <string>

#include "BuildConfig.h"
#include "platform/SpeedLevel.h"

namespace lanpo {

// `kind` is one of the kDownloadEvent* kinds below and `value` goes with it: the total size
// in bytes (3), 0 (4), a DownloadFailure (5). The three reserved arguments carry nothing:
// the component always passes 0 and no receiver reads them. Always returns 0.
using DownloadEventCallback = std::int32_t (*)(std::int32_t kind, std::int32_t reserved1,
                                               std::int64_t value, std::int32_t reserved2,
                                               std::int32_t reserved3);
// What the transfer is doing, for logs: `code` is 1 when it starts connecting, 2 when the
// file is finished and verified, 3 when it failed; `url` is the record's address and `note`
// a short text ("connecting", "verified", or what failed). The two reserved arguments carry
// nothing: the component always passes 0 and no receiver reads them. Its result is unused.
using DownloadStatusCallback = std::int32_t (*)(std::int32_t code, const std::string& url,
                                                const std::string& note, std::int32_t reserved1,
                                                std::int32_t reserved2);

struct DownloadParams {
    // The address to fetch (http://, https:// or ftp://) and the file it ends up in.
    std::string url;
    std::string targetPath;
    // Used for ftp:// addresses only, and only when the user is not empty.
    std::string ftpUser = "anonymous";
    std::string ftpPassword = build::kFtpAnonymousPassword;
    // See SpeedLevel.h.
    std::int32_t speedLevel = 1;
    DownloadStatusCallback onStatus = nullptr;
    DownloadEventCallback onEvent = nullptr;
};

inline constexpr std::int32_t kDownloadEventTotalSize = 3;
inline constexpr std::int32_t kDownloadEventFinished = 4;
// The transfer, its signature check or the check of what the package is failed: nothing was
// kept and nothing will start. The value is one of DownloadFailure.
inline constexpr std::int32_t kDownloadEventFailed = 5;
enum class DownloadFailure : std::int32_t {
    Transfer = 1,
    Signature = 2,
    // The verified package is not the update of the running program: another program's
    // (OtherProgram), not newer than the running version (NotNewer), for another machine
    // (OtherMachine), or its control file cannot be read (PackageUnreadable).
    OtherProgram = 3,
    NotNewer = 4,
    OtherMachine = 5,
    PackageUnreadable = 6,
};

}  // namespace lanpo
