/*
 * Turns a transfer's progress into calls of its DownloadParams callbacks on the user-interface
 * thread. Each public report wraps a delivery in post(), which hands a copy of this object to the
 * UiPoster. The delivery runs only if the task's generation still equals the one this object was
 * made with. finished() also records that generation in finishDelivered when it is delivered.
 */
#include "platform/download/TaskReports.h"

namespace lanpo::download {

TaskReports::TaskReports(UiPoster post, std::shared_ptr<TaskState> state, std::uint64_t generation,
                         const DownloadParams& params)
    : m_post(std::move(post)),
      m_state(std::move(state)),
      m_generation(generation),
      m_url(params.url),
      m_onEvent(params.onEvent),
      m_onStatus(params.onStatus) {}

void TaskReports::started() {
    post([](const TaskReports& r) { r.status(DownloadStatusCode::Started, "connecting"); });
}

void TaskReports::sizeKnown(std::int64_t bytes) {
    post([bytes](const TaskReports& r) { r.event(kDownloadEventTotalSize, bytes); });
}

void TaskReports::finished() {
    post([](const TaskReports& r) {
        // This is set only at delivery and before the callbacks, so a finish dropped for a stale
        // generation never marks finishDelivered.
        r.m_state->finishDelivered = r.m_generation;
        r.status(DownloadStatusCode::Finished, "verified");
        r.event(kDownloadEventFinished, 0);
    });
}

void TaskReports::failed(DownloadFailure failure, const std::string& detail) {
    // detail is copied into the closure because the caller's string may be gone by the time the
    // report is delivered.
    post([failure, detail](const TaskReports& r) {
        r.status(DownloadStatusCode::Failed, detail);
        r.event(kDownloadEventFailed, static_cast<std::int64_t>(failure));
    });
}

void TaskReports::post(std::function<void(const TaskReports&)> deliver) const {
    // The copy travels with the report, so that it outlives this object and the task.
    m_post([reports = *this, deliver = std::move(deliver)] {
        // The generation is read at delivery rather than at posting, so a cancel between the two
        // still drops the report.
        if (reports.m_state->generation.load() == reports.m_generation) deliver(reports);
    });
}

void TaskReports::status(DownloadStatusCode code, const std::string& note) const {
    // A callback left unset is skipped.
    if (m_onStatus) {
        m_onStatus(static_cast<std::int32_t>(code), m_url, note, /*reserved1=*/0, /*reserved2=*/0);
    }
}

void TaskReports::event(std::int32_t kind, std::int64_t value) const {
    if (m_onEvent) m_onEvent(kind, /*reserved1=*/0, value, /*reserved2=*/0, /*reserved3=*/0);
}

}  // namespace lanpo::download
