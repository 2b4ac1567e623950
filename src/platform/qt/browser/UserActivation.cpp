#include "platform/qt/browser/UserActivation.h"

namespace lanpo::qt::browser {

void UserActivation::userActed(std::int64_t nowMs) {
    m_actedAtMs = nowMs;
    m_unused = true;
}

bool UserActivation::isActive(std::int64_t nowMs) const {
    return m_unused && nowMs >= m_actedAtMs && nowMs - m_actedAtMs <= kLifetimeMs;
}

bool UserActivation::consume(std::int64_t nowMs) {
    const bool active = isActive(nowMs);
    m_unused = false;
    return active;
}

}  // namespace lanpo::qt::browser
