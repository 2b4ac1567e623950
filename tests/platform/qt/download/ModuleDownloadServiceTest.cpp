// The download component as the program holds it: the real component is made at the first
// transfer, not when the program makes its task at start-up, and the program's tasks reach
// the component's own; where the module cannot be had (no liblanpo-download beside the test
// program), transfers fail at once, as unreachable ones, and the tasks go as they came.

#include <gtest/gtest.h>

#include <map>
#include <string>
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

// A component that logs what reaches it, task by task.
class RecordingComponent final : public DownloadService {
public:
    struct FakeTask final : DownloadTask {
        int number = 0;
    };
    explicit RecordingComponent(std::vector<std::string>& log) : m_log(log) {}

    DownloadTask* create() override {
        auto* task = new FakeTask;
        task->number = ++m_made;
        m_log.push_back("create " + std::to_string(task->number));
        return task;
    }
    void start(DownloadTask* task, const DownloadParams& params) override {
        m_log.push_back("start " + name(task) + " " + params.url);
    }
    void cancel(DownloadTask* task) override { m_log.push_back("cancel " + name(task)); }
    std::int64_t receivedBytes(DownloadTask* task) override { return 100 * number(task); }
    std::int64_t currentSpeed(DownloadTask* task) override { return 10 * number(task); }
    std::int64_t overallRate() override { return 7; }
    void destroy(DownloadTask* task) override {
        m_log.push_back("destroy " + name(task));
        delete task;
    }

private:
    static int number(DownloadTask* task) { return static_cast<FakeTask*>(task)->number; }
    static std::string name(DownloadTask* task) { return std::to_string(number(task)); }

    std::vector<std::string>& m_log;
    int m_made = 0;
};

struct ModuleDownloadServiceFixture : ::testing::Test {
    std::vector<std::string> log;
    int componentsMade = 0;
    ModuleDownloadService service{[](std::function<void()>) {},
                                  [this](UiPoster) -> std::unique_ptr<DownloadService> {
                                      ++componentsMade;
                                      return std::make_unique<RecordingComponent>(log);
                                  }};
};

TEST_F(ModuleDownloadServiceFixture, TheComponentIsMadeAtTheFirstTransferOnly) {
    DownloadTask* first = service.create();
    DownloadTask* second = service.create();
    // Reading a task before any transfer needs no component either.
    EXPECT_EQ(service.receivedBytes(first), 0);
    EXPECT_EQ(service.currentSpeed(first), 0);
    EXPECT_EQ(service.overallRate(), 0);
    service.cancel(first);
    EXPECT_EQ(componentsMade, 0);
    EXPECT_TRUE(log.empty());

    service.start(second, {.url = "u1"});
    service.start(second, {.url = "u2"});
    service.start(first, {.url = "u3"});
    EXPECT_EQ(componentsMade, 1);
    EXPECT_EQ(service.receivedBytes(second), 100);
    EXPECT_EQ(service.currentSpeed(first), 20);
    EXPECT_EQ(service.overallRate(), 7);
    service.cancel(second);
    service.destroy(first);
    service.destroy(second);
    EXPECT_EQ(log, (std::vector<std::string>{"create 1", "start 1 u1", "start 1 u2", "create 2",
                                             "start 2 u3", "cancel 1", "destroy 2", "destroy 1"}));
}

TEST_F(ModuleDownloadServiceFixture, ATaskDestroyedBeforeAnyTransferNeverMakesTheComponent) {
    service.destroy(service.create());
    EXPECT_EQ(componentsMade, 0);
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
