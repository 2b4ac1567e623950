// The end on a termination signal, in a child process of its own (the handlers stay for the
// process's life): the first signal reaches the program's handler through the event loop,
// after the signal handler has returned; a second one while that handler still runs ends
// the process at once with the conventional 128 + signal status.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <csignal>
#include <cstdlib>

#include "desktop/TerminationSignals.h"

namespace lanpo::desktop {
namespace {

constexpr int kHandledThroughTheLoop = 7;
constexpr int kNeverHandled = 9;

class TerminationSignalsTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Runs the event loop until the handler ends the process, for at most a few seconds.
[[noreturn]] void runLoopBriefly() {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    std::_Exit(kNeverHandled);
}

TEST_P(TerminationSignalsTest, FirstSignalReachesTheHandlerThroughTheEventLoop) {
    const int number = GetParam();
    EXPECT_EXIT(
        {
            static volatile bool raised = false;
            TerminationSignals watch([] {
                // Called inside the signal handler, this would run before raise() returned.
                std::_Exit(raised ? kHandledThroughTheLoop : kNeverHandled);
            });
            std::raise(number);
            raised = true;
            runLoopBriefly();
        },
        ::testing::ExitedWithCode(kHandledThroughTheLoop), "");
}

TEST_P(TerminationSignalsTest, SecondSignalWhileEndingEndsAtOnce) {
    const int number = GetParam();
    EXPECT_EXIT(
        {
            TerminationSignals watch([number] {
                // The end is under way (waiting on something) when the user asks again.
                std::raise(number);
                std::_Exit(kNeverHandled);
            });
            std::raise(number);
            runLoopBriefly();
        },
        ::testing::ExitedWithCode(128 + number), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalsTest,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP), [](const auto& info) {
                             switch (info.param) {
                                 case SIGTERM:
                                     return "SIGTERM";
                                 case SIGINT:
                                     return "SIGINT";
                                 default:
                                     return "SIGHUP";
                             }
                         });

}  // namespace
}  // namespace lanpo::desktop
