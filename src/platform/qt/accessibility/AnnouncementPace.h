#pragma once

#include <cstdint>
#include <optional>

namespace lanpo::qt::accessibility {

// Spaces out what a screen reader is told of a value that changes often (the download's
// progress moves every 50 ms): the first change is told at once, later ones at most once per
// interval, and the last one always, at the end of the interval it fell into. Times are
// milliseconds of one clock.
class AnnouncementPace {
public:
    explicit AnnouncementPace(std::int64_t intervalMs) : m_interval(intervalMs) {}

    // A change at `now`: 0 when it is to be told now; a delay after which the latest value is
    // to be told; nothing when a telling is already due for it.
    std::optional<std::int64_t> changed(std::int64_t now);
    // The value was told at `now`.
    void told(std::int64_t now);

private:
    std::int64_t m_interval;
    std::optional<std::int64_t> m_lastTold;
    bool m_due = false;
};

}  // namespace lanpo::qt::accessibility
