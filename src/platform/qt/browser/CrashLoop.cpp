#include "platform/qt/browser/CrashLoop.h"

namespace lanpo::qt::browser {

bool CrashLoop::ended(std::int64_t nowMs) {
    while (!m_recent.empty() && nowMs - m_recent.front() >= kWithinMs) m_recent.pop_front();
    m_recent.push_back(nowMs);
    return static_cast<int>(m_recent.size()) >= kEndsInALoop;
}

}  // namespace lanpo::qt::browser
