/*
 * Paces notes with one shown time and a count of held ones.
 */
#include "platform/qt/browser/NoteBurst.h"

namespace lanpo::qt::browser {

bool NoteBurst::add(std::int64_t nowMs) {
    // Shown at 0, a note at 2000 is held; release at 3000 returns 1, and the quiet time restarts
    // from 3000.
    if (m_held == 0 && (!m_shownBefore || nowMs - m_shownAtMs >= kQuietMs)) {
        m_shownBefore = true;
        m_shownAtMs = nowMs;
        return true;
    }
    ++m_held;
    return false;
}

int NoteBurst::release(std::int64_t nowMs) {
    const int held = m_held;
    m_held = 0;
    if (held > 0) m_shownAtMs = nowMs;
    return held;
}

}  // namespace lanpo::qt::browser
