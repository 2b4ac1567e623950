#include "platform/qt/browser/DialogStreak.h"

namespace lanpo::qt::browser {

bool DialogStreak::admit() {
    if (m_silenced) return false;
    ++m_inARow;
    if (m_inARow > kShownInARow) m_silenced = true;
    return !m_silenced;
}

void DialogStreak::userActed() { m_inARow = 0; }

void DialogStreak::pageLoaded() {
    m_inARow = 0;
    m_silenced = false;
}

}  // namespace lanpo::qt::browser
