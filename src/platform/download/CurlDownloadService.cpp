/*
 * Runs downloads with libcurl in the background. Each task pairs a TaskState, shared with its job
 * and its queued reports, with at most one TransferJob built from the caller's parameters and the
 * service's options. A task's generation number tells current reports from stale ones: start and
 * every stop advance it, so whatever an earlier transfer still has in flight no longer matches.
 * The task list is guarded by a mutex for creation, removal and the overall-rate sum; the per-task
 * queries read the shared state without it.
 */
#include "platform/download/CurlDownloadService.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

#include "platform/download/TaskState.h"
#include "platform/download/TransferJob.h"

namespace lanpo::download {

namespace {

// A monotonic clock, so start times and elapsed spans stay valid when the wall clock is changed.
std::int64_t steadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void initCurlOnce() {
    // curl_global_init must run before any thread uses curl, and only once.
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

}  // namespace

// taskOf casts every DownloadTask pointer to this type, so only pointers returned by this
// service's create may be passed back.
class CurlDownloadService::Task final : public DownloadTask {
public:
    // Shared with the running job and with reports still queued for the UI thread, so that
    // destroying the task leaves them something to check their generation against.
    std::shared_ptr<TaskState> state = std::make_shared<TaskState>();
    std::unique_ptr<TransferJob> job;
};

// Proxy lookups exist only when the options supply a lookup function; otherwise each job is handed
// a null pointer for them.
CurlDownloadService::CurlDownloadService(UiPoster postToUiThread, CurlDownloadOptions options)
    : m_post(std::move(postToUiThread)),
      m_options(std::move(options)),
      m_proxyLookups(m_options.proxyLookup ? std::make_unique<ProxyLookups>(m_options.proxyLookup)
                                           : nullptr) {
    initCurlOnce();
}

CurlDownloadService::~CurlDownloadService() {
    for (const auto& task : m_tasks) stopTransfer(*task);
}

DownloadTask* CurlDownloadService::create() {
    const std::lock_guard lock(m_tasksMutex);
    // The list owns the task; the returned pointer stays valid until destroy removes it.
    return m_tasks.emplace_back(std::make_unique<Task>()).get();
}

void CurlDownloadService::start(DownloadTask* task, const DownloadParams& params) {
    Task& t = taskOf(task);
    stopTransfer(t);
    // This increment comes after the one in stopTransfer, so the new job's number differs from
    // every report of the old one: from generation 4, the stop makes 5 and this makes 6.
    const std::uint64_t generation = ++t.state->generation;
    t.state->begin(steadyNowNs());
    TransferJobSetup setup{.params = params,
                           .stallTimeout = m_options.stallTimeout,
                           .trickleWindow = m_options.trickleWindow,
                           .trickleMinBytes = m_options.trickleMinBytes,
                           .maxBodyBytes = m_options.maxBodyBytes,
                           .runningPackage = m_options.runningPackage,
                           .authorityFile = m_options.authorityFile,
                           .proxyLookups = m_proxyLookups.get(),
                           .releaser = &m_releaser,
                           .proxyLookupTimeout = m_options.proxyLookupTimeout,
                           .publicKey = m_options.publicKey,
                           .state = t.state,
                           .post = m_post,
                           .generation = generation};
    // Assigning the new job releases the old pointer, which stopTransfer has already reset.
    t.job = std::make_unique<TransferJob>(std::move(setup));
}

void CurlDownloadService::cancel(DownloadTask* task) { stopTransfer(taskOf(task)); }

std::int64_t CurlDownloadService::receivedBytes(DownloadTask* task) {
    return taskOf(task).state->received;
}

std::int64_t CurlDownloadService::currentSpeed(DownloadTask* task) {
    return taskOf(task).state->speed;
}

// Sums the bytes of running tasks and divides by the time since the earliest of their starts: 3 MB
// and 1 MB, the first begun 2 s ago, gives 2,000,000 bytes per second.
std::int64_t CurlDownloadService::overallRate() {
    std::int64_t received = 0;
    std::int64_t firstStartNs = std::numeric_limits<std::int64_t>::max();
    {
        const std::lock_guard lock(m_tasksMutex);
        for (const auto& task : m_tasks) {
            const TaskState& state = *task->state;
            if (!state.running) continue;
            received += state.received;
            firstStartNs = std::min<std::int64_t>(firstStartNs, state.startedAtNs);
        }
    }
    const std::int64_t elapsedNs = steadyNowNs() - firstStartNs;
    // With no running task, firstStartNs stays at its maximum and the elapsed span comes out
    // negative, so the rate is 0.
    if (received == 0 || elapsedNs <= 0) return 0;
    return static_cast<std::int64_t>(static_cast<double>(received) * 1e9 /
                                     static_cast<double>(elapsedNs));
}

void CurlDownloadService::destroy(DownloadTask* task) {
    Task& t = taskOf(task);
    stopTransfer(t);
    const std::lock_guard lock(m_tasksMutex);
    // Erasing deletes the Task; its shared state lives on while the job or queued reports still
    // hold it.
    std::erase_if(m_tasks, [&](const auto& owned) { return owned.get() == &t; });
}

CurlDownloadService::Task& CurlDownloadService::taskOf(DownloadTask* task) {
    return static_cast<Task&>(*task);
}

void CurlDownloadService::stopTransfer(Task& task) {
    // From here on no report of the stopped transfer reaches a callback, queued or not.
    ++task.state->generation;
    if (!task.job) return;
    task.job->stop();
    // A transfer that got as far as the verified file, but whose "finished" never reached
    // the callback, is undone too: nobody is going to start that file.
    if (task.job->committed() && task.state->finishDelivered != task.job->generation()) {
        ::unlink(task.job->targetPath().c_str());
    }
    task.job.reset();
    task.state->end();
    // After a stop, receivedBytes reads 0 rather than the count of the transfer just dropped.
    task.state->received = 0;
}

}  // namespace lanpo::download
