// lanpo-bench-download: the download component against the curl command-line tool on a
// loopback HTTP server, and its speed levels against their caps.
//
//   unlimited ("超速更新"): throughput of a 512 MiB file, component / curl -o <file> >= 0.9,
//     where both write the file into the same memory-backed folder; the ratio to
//     curl -o /dev/null is shown as well
//   each capped level: average rate over 10 s within +-10 % of level x 100 KiB/s
//   the user-interface thread's CPU time while a transfer runs, with the updater's timers
//
// Prints one line per figure; exits with 1 when a figure misses its mark.

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "BenchFile.h"
#include "UiThreadQueue.h"
#include "platform/download/CurlDownloadService.h"
#include "updater/DownloadStats.h"

namespace {

namespace fs = std::filesystem;
using lanpo::DownloadParams;
using lanpo::DownloadTask;
using lanpo::download::CurlDownloadService;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kFileBytes = lanpo::bench::kBenchFileBytes;
constexpr auto kCappedRun = std::chrono::seconds(10);
// The machine is shared: the best of a few runs is the figure least disturbed by others.
constexpr int kUnlimitedRuns = 3;
constexpr int kCappedLevels[] = {6, 20, 60, 120};

int g_lastKind = 0;
std::int32_t recordEvent(std::int32_t kind, std::int32_t /*reserved1*/, std::int64_t /*value*/,
                         std::int32_t /*reserved2*/, std::int32_t /*reserved3*/) {
    if (kind != lanpo::kDownloadEventTotalSize) g_lastKind = kind;
    return 0;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Bytes per second of `curl -s -o <output>` for the whole file.
double curlThroughput(const std::string& url, const std::string& output) {
    const std::string command =
        "curl -s -o '" + output + "' -w '%{size_download} %{time_total}' '" + url + "'";
    FILE* pipe = popen(command.c_str(), "r");
    double size = 0;
    double time = 0;
    const bool read = pipe != nullptr && std::fscanf(pipe, "%lf %lf", &size, &time) == 2;
    if (pipe != nullptr) pclose(pipe);
    return read && time > 0 && size == static_cast<double>(kFileBytes) ? size / time : 0;
}

class Bench {
public:
    Bench(const fs::path& targetFolder, std::string url, const std::string& publicKey)
        : m_target((targetFolder / "target.bin").string()),
          m_url(std::move(url)),
          // The file is random bytes, no package: only the transfer is measured.
          m_service(m_ui.poster(), {.stallTimeout = std::chrono::seconds(30),
                                    .publicKey = publicKey,
                                    .runningPackage = std::nullopt}) {}

    struct Unlimited {
        double bytesPerSecond = 0;  // body only: start to the last byte on disk
        double checkSeconds = 0;    // signature check and rename after that
        bool finished = false;
    };

    Unlimited unlimited() {
        DownloadTask* task = m_service.create();
        g_lastKind = 0;
        const auto start = Clock::now();
        m_service.start(task, params(lanpo::kSpeedLevelUnlimited));
        Unlimited result;
        while (m_service.receivedBytes(task) < kFileBytes && g_lastKind == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            m_ui.runPending();
        }
        const auto bodyDone = Clock::now();
        m_ui.runUntil([] { return g_lastKind != 0; }, std::chrono::seconds(60));
        result.bytesPerSecond = static_cast<double>(kFileBytes) / seconds(bodyDone - start);
        result.checkSeconds = seconds(Clock::now() - bodyDone);
        result.finished = g_lastKind == lanpo::kDownloadEventFinished;
        m_service.destroy(task);
        fs::remove(m_target);
        return result;
    }

    struct Capped {
        double bytesPerSecond = 0;
        double uiCpuShare = 0;  // of one core
    };

    // Runs a capped transfer for ten seconds with the updater's two timers on this thread.
    Capped capped(int level) {
        DownloadTask* task = m_service.create();
        const double cpuBefore = threadCpuSeconds();
        const auto start = Clock::now();
        m_service.start(task, params(level));
        auto tick = start;
        int ticks = 0;
        while (Clock::now() - start < kCappedRun) {
            tick += std::chrono::milliseconds(lanpo::updater::kProgressTimerMs);
            std::this_thread::sleep_until(tick);
            m_ui.runPending();
            updaterTicks(task, ++ticks);
        }
        const std::int64_t received = m_service.receivedBytes(task);
        const double elapsed = seconds(Clock::now() - start);
        Capped result;
        result.uiCpuShare = (threadCpuSeconds() - cpuBefore) / elapsed;
        result.bytesPerSecond = static_cast<double>(received) / elapsed;
        m_service.destroy(task);
        return result;
    }

private:
    DownloadParams params(int level) const {
        DownloadParams p;
        p.url = m_url;
        p.targetPath = m_target;
        p.speedLevel = level;
        p.onEvent = recordEvent;
        return p;
    }

    // What the updater's progress and statistics ticks ask of the component and compute.
    void updaterTicks(DownloadTask* task, int ticks) {
        m_sink += lanpo::updater::barPosition(m_service.receivedBytes(task), kFileBytes);
        if (ticks % (lanpo::updater::kStatisticsTimerMs / lanpo::updater::kProgressTimerMs) != 0)
            return;
        m_sink += lanpo::updater::percentText(500).size() +
                  lanpo::updater::progressText(m_service.receivedBytes(task), kFileBytes).size() +
                  lanpo::updater::speedText(m_service.currentSpeed(task)).size() +
                  lanpo::updater::remainingTimeText(kFileBytes, m_service.receivedBytes(task),
                                                    m_service.overallRate())
                      .value_or("")
                      .size();
    }

    std::string m_target;
    std::string m_url;
    lanpo::testing::UiThreadQueue m_ui;
    lanpo::download::CurlDownloadService m_service;
    std::size_t m_sink = 0;
};

}  // namespace

int main() {
    bool allMet = true;
    {
        const lanpo::bench::ServedBenchFile served("lanpo-bench-download",
                                                   lanpo::bench::TargetStorage::Memory);
        if (!served.ready()) return 2;
        const fs::path& targetFolder = served.targetFolder();
        Bench bench(targetFolder, served.url(), served.publicKey());

        const fs::path curlFile = targetFolder / "curl.bin";
        double curlToFile = 0;
        double curlToNull = 0;
        Bench::Unlimited component;
        for (int run = 0; run < kUnlimitedRuns; ++run) {
            curlToFile = std::max(curlToFile, curlThroughput(served.url(), curlFile.string()));
            fs::remove(curlFile);
            curlToNull = std::max(curlToNull, curlThroughput(served.url(), "/dev/null"));
            const Bench::Unlimited result = bench.unlimited();
            if (result.bytesPerSecond > component.bytesPerSecond) component = result;
        }
        const double ratio = curlToFile > 0 ? component.bytesPerSecond / curlToFile : 0;
        const bool unlimitedMet = component.finished && ratio >= 0.9;
        allMet = allMet && unlimitedMet;
        std::printf(
            "unlimited (level 200): component %.1f MB/s, curl -o file %.1f MB/s (both "
            "into %s), ratio %.3f (needs >= 0.90) %s\n",
            component.bytesPerSecond / 1e6, curlToFile / 1e6, targetFolder.c_str(), ratio,
            unlimitedMet ? "ok" : "MISSED");
        std::printf(
            "unlimited (level 200): component %.1f MB/s, curl -o /dev/null %.1f MB/s, "
            "ratio %.3f (for information: curl writes nothing there, while the "
            "component must store the file)\n",
            component.bytesPerSecond / 1e6, curlToNull / 1e6,
            curlToNull > 0 ? component.bytesPerSecond / curlToNull : 0);
        std::printf("signature check and rename of %lld MiB after the last byte: %.2f s%s\n",
                    static_cast<long long>(kFileBytes >> 20), component.checkSeconds,
                    component.finished ? "" : " (the transfer did not finish!)");

        double worstCpu = 0;
        for (const int level : kCappedLevels) {
            const double cap = level * 100.0 * 1024;
            const Bench::Capped run = bench.capped(level);
            const double capRatio = run.bytesPerSecond / cap;
            const bool met = std::fabs(capRatio - 1) <= 0.10;
            allMet = allMet && met;
            worstCpu = std::max(worstCpu, run.uiCpuShare);
            std::printf(
                "level %3d: cap %8.0f B/s, measured %8.0f B/s over 10 s, ratio %.3f "
                "(needs 0.90..1.10) %s\n",
                level, cap, run.bytesPerSecond, capRatio, met ? "ok" : "MISSED");
            std::fflush(stdout);
        }
        const bool cpuMet = worstCpu < 0.05;
        allMet = allMet && cpuMet;
        std::printf(
            "ui thread CPU during a transfer (worst level): %.2f %% of one core "
            "(needs < 5 %%) %s\n",
            worstCpu * 100, cpuMet ? "ok" : "MISSED");
    }
    return allMet ? 0 : 1;
}
