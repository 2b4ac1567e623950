// The download component as the program holds it, where its module cannot be had (no
// liblanpo-download beside the test program): transfers fail at once, as unreachable ones,
// and the tasks go as they came.

#include <gtest/gtest.h>

#include <vector>

#include "platform/qt/download/ModuleDownloadService.h"

namespace lanpo::qt::download {
namespace {

std::vector<std::int64_t> g_failures;

std::int32_t recordEvent(std::int32_t kind, std::int32_t, std::int64_t value, std::int32_t,
                         std::int32_t) {
    if (kind == kDownloadEventFailed) g_failures.push_back(value);
    return 0;
}

TEST(ModuleDownloadService, WithoutItsModuleEveryTransferFailsAtOnce) {
    g_failures.clear();
    std::vector<std::function<void()>> posted;
    ModuleDownloadService service(
        [&posted](std::function<void()> report) { posted.push_back(std::move(report)); });
    DownloadTask* task = service.create();
    ASSERT_NE(task, nullptr);
    service.start(
        task, {.url = "http://127.0.0.1:9/file", .targetPath = "unused", .onEvent = &recordEvent});
    // Reported through the poster, never from inside start.
    EXPECT_TRUE(g_failures.empty());
    for (auto& report : posted) report();
    EXPECT_EQ(g_failures,
              std::vector<std::int64_t>{static_cast<std::int64_t>(DownloadFailure::Transfer)});
    EXPECT_EQ(service.receivedBytes(task), 0);
    EXPECT_EQ(service.overallRate(), 0);
    service.cancel(task);
    service.destroy(task);
}

}  // namespace
}  // namespace lanpo::qt::download
