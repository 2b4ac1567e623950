#pragma once
// The HTTP/FTP file-download component: transfers a URL into a local file in the
// background and reports through the callbacks of its DownloadParams. Every callback is
// delivered on the user-interface thread.

#include <cstdint>

#include "platform/DownloadParams.h"

namespace lanpo {

// A task object. Each implementation derives its own; callers only pass it back.
class DownloadTask {
public:
    virtual ~DownloadTask() = default;
};

class DownloadService {
public:
    virtual ~DownloadService() = default;
    virtual DownloadTask* create() = 0;
    // Returns at once. A transfer already running on the task is cancelled first.
    virtual void start(DownloadTask* task, const DownloadParams& params) = 0;
    // Stops the task's transfer, removes its partial file and drops its pending reports.
    virtual void cancel(DownloadTask* task) = 0;
    virtual std::int64_t receivedBytes(DownloadTask* task) = 0;
    // Bytes per second over about the last second.
    virtual std::int64_t currentSpeed(DownloadTask* task) = 0;
    // Bytes per second of the component as a whole since its current transfers began.
    virtual std::int64_t overallRate() = 0;
    virtual void destroy(DownloadTask* task) = 0;
};

}  // namespace lanpo
