#pragma once
// A transfer's reports on their way to the callbacks of its DownloadParams. They are made on
// the transfer thread and delivered on the user-interface thread, and only while the
// transfer is still its task's current one: a cancel, restart or destroy drops every report
// not yet delivered, including those already queued.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/DownloadParams.h"
#include "platform/UiPoster.h"
#include "platform/download/DownloadStatusCode.h"
#include "platform/download/TaskState.h"

namespace lanpo::download {

class TaskReports {
public:
    TaskReports(UiPoster post, std::shared_ptr<TaskState> state, std::uint64_t generation,
                const DownloadParams& params);

    void started();
    void sizeKnown(std::int64_t bytes);
    void finished();
    void failed(DownloadFailure failure, const std::string& detail);

private:
    void post(std::function<void(const TaskReports&)> deliver) const;
    void status(DownloadStatusCode code, const std::string& note) const;
    void event(std::int32_t kind, std::int64_t value) const;

    UiPoster m_post;
    std::shared_ptr<TaskState> m_state;
    std::uint64_t m_generation;
    std::string m_url;
    DownloadEventCallback m_onEvent;
    DownloadStatusCallback m_onStatus;
};

}  // namespace lanpo::download
