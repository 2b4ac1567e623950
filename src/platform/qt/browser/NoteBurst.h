#pragma once

#include <cstdint>

namespace lanpo::qt::browser {

// Notes in the tray on what pages downloaded, paced: the first is shown at once; those that
// come within the quiet time after a shown note are held, and shown as one when it ends.
// However fast downloads end, the tray shows at most one note per quiet time.
class NoteBurst {
public:
    static constexpr std::int64_t kQuietMs = 3000;

    // A note at `nowMs` (a steady clock's milliseconds): true when it is to be shown now,
    // false when it is held.
    bool add(std::int64_t nowMs);
    // When the held notes are due (a shown note's time plus the quiet time); only meaningful
    // while held() is not 0.
    std::int64_t dueAtMs() const { return m_shownAtMs + kQuietMs; }
    int held() const { return m_held; }
    // The held notes, shown as one at `nowMs`: how many they were (0: nothing to show).
    int release(std::int64_t nowMs);

private:
    bool m_shownBefore = false;
    std::int64_t m_shownAtMs = 0;
    int m_held = 0;
};

}  // namespace lanpo::qt::browser
