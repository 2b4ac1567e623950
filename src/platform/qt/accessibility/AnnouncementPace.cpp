#include "platform/qt/accessibility/AnnouncementPace.h"

namespace lanpo::qt::accessibility {

std::optional<std::int64_t> AnnouncementPace::changed(std::int64_t now) {
    if (m_due) return std::nullopt;
    if (!m_lastTold || now - *m_lastTold >= m_interval) return 0;
    m_due = true;
    return *m_lastTold + m_interval - now;
}

void AnnouncementPace::told(std::int64_t now) {
    m_lastTold = now;
    m_due = false;
}

}  // namespace lanpo::qt::accessibility
