#include "platform/qt/browser/RetrySchedule.h"

#include <algorithm>

namespace lanpo::qt::browser {

namespace {

constexpr int kFirstDelaySeconds = 5;
constexpr int kLongestDelaySeconds = 60;

}  // namespace

int RetrySchedule::nextDelaySeconds() {
    const int doublings = std::min(m_failures, 4);
    ++m_failures;
    return std::min(kFirstDelaySeconds << doublings, kLongestDelaySeconds);
}

}  // namespace lanpo::qt::browser
