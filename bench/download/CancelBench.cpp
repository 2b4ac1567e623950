// lanpo-bench-download-cancel: how long the user-interface thread is held when the user ends
// the updater in the middle of the signature check of a 512 MiB installer.
//
//   the reference run: the check's time, from the last byte of the body to the end
//   then a few runs cancelled halfway through that time: the longest cancel() call, which
//     the user-interface thread spends waiting for the transfer's thread (needs < 100 ms)
//   for comparison, the removal of a just-written file of the same size in the same folder,
//     of which cancel() waits for the name alone: the close that gives the file's pages back
//     is left to a thread of the component's own
//
// Prints one line per figure; exits with 1 when the mark is missed.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "BenchFile.h"
#include "UiThreadQueue.h"
#include "platform/download/CurlDownloadService.h"

namespace {

namespace fs = std::filesystem;
using lanpo::DownloadParams;
using lanpo::DownloadTask;
using lanpo::bench::kBenchFileBytes;
using lanpo::download::CurlDownloadService;
using Clock = std::chrono::steady_clock;

constexpr int kCancelledRuns = 5;
constexpr auto kMark = std::chrono::milliseconds(100);

int g_lastKind = 0;
std::int32_t recordEvent(std::int32_t kind, std::int32_t /*reserved1*/, std::int64_t /*value*/,
                         std::int32_t /*reserved2*/, std::int32_t /*reserved3*/) {
    if (kind != lanpo::kDownloadEventTotalSize) g_lastKind = kind;
    return 0;
}

// How long removing a file of `source`'s size takes just after it was written into `folder`.
Clock::duration freshFileRemoval(const fs::path& source, const fs::path& folder) {
    const fs::path copy = folder / "removed.bin";
    fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
    const auto before = Clock::now();
    fs::remove(copy);
    return Clock::now() - before;
}

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

class Bench {
public:
    Bench(const fs::path& targetFolder, std::string url, const std::string& publicKey)
        : m_target((targetFolder / "target.bin").string()),
          m_url(std::move(url)),
          // The file is random bytes, no package: the signature check is what is measured.
          m_service(m_ui.poster(), {.stallTimeout = std::chrono::seconds(30),
                                    .publicKey = publicKey,
                                    .runningPackage = std::nullopt}) {}

    // The time from the body's last byte to the finished report; zero when it did not finish.
    Clock::duration checkTime() {
        DownloadTask* task = startAndAwaitBody();
        const auto bodyDone = Clock::now();
        m_ui.runUntil([] { return g_lastKind != 0; }, std::chrono::seconds(120));
        const auto took = Clock::now() - bodyDone;
        const bool finished = g_lastKind == lanpo::kDownloadEventFinished;
        m_service.destroy(task);
        fs::remove(m_target);
        return finished ? took : Clock::duration::zero();
    }

    // How long cancel() holds its caller when it comes `after` the body's last byte.
    Clock::duration cancelBlock(Clock::duration after) {
        DownloadTask* task = startAndAwaitBody();
        std::this_thread::sleep_for(after);
        const auto before = Clock::now();
        m_service.cancel(task);
        const auto held = Clock::now() - before;
        m_service.destroy(task);
        m_ui.runPending();
        return held;
    }

private:
    DownloadTask* startAndAwaitBody() {
        DownloadTask* task = m_service.create();
        g_lastKind = 0;
        DownloadParams params;
        params.url = m_url;
        params.targetPath = m_target;
        params.speedLevel = lanpo::kSpeedLevelUnlimited;
        params.onEvent = recordEvent;
        m_service.start(task, params);
        while (m_service.receivedBytes(task) < kBenchFileBytes && g_lastKind == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            m_ui.runPending();
        }
        return task;
    }

    std::string m_target;
    std::string m_url;
    lanpo::testing::UiThreadQueue m_ui;
    CurlDownloadService m_service;
};

}  // namespace

int main() {
    // On disk, where the user's download folder is: removing the part file is part of the
    // cancel, and takes a memory-backed folder far longer to give back.
    const lanpo::bench::ServedBenchFile served("lanpo-bench-cancel",
                                               lanpo::bench::TargetStorage::Disk);
    if (!served.ready()) return 2;
    Bench bench(served.targetFolder(), served.url(), served.publicKey());
    const Clock::duration check = bench.checkTime();
    std::printf("signature check of %lld MiB after the last byte: %.0f ms\n",
                static_cast<long long>(kBenchFileBytes >> 20), milliseconds(check));
    Clock::duration longest{};
    for (int run = 0; run < kCancelledRuns; ++run) {
        const Clock::duration held = bench.cancelBlock(check / 2);
        longest = std::max(longest, held);
        std::printf("run %d: cancel halfway through the check held the caller %.1f ms\n", run + 1,
                    milliseconds(held));
        std::fflush(stdout);
    }
    std::printf("removing a just-written %lld MiB file there (not waited for): %.1f ms\n",
                static_cast<long long>(kBenchFileBytes >> 20),
                milliseconds(freshFileRemoval(served.sourcePath(), served.targetFolder())));
    const bool met = check > Clock::duration::zero() && longest < kMark;
    std::printf(
        "longest user-interface thread block by a cancel halfway through the check: "
        "%.1f ms (needs < %lld ms) %s\n",
        milliseconds(longest), static_cast<long long>(kMark.count()), met ? "ok" : "MISSED");
    return met ? 0 : 1;
}
