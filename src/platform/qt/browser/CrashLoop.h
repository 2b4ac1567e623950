#pragma once

#include <cstdint>
#include <deque>

namespace lanpo::qt::browser {

// Whether the process drawing a page, ending again and again, is crashing in a loop: the
// third end within a minute is. A page whose process ended once (killed by the system for
// memory, a fault of the engine) is loaded again at once; one that takes its process down
// every time it loads gets the failure page and its slower retries instead.
class CrashLoop {
public:
    static constexpr int kEndsInALoop = 3;
    static constexpr std::int64_t kWithinMs = 60000;

    // Counts an end at `nowMs` (a steady clock's milliseconds); true when it makes a loop.
    bool ended(std::int64_t nowMs);

private:
    std::deque<std::int64_t> m_recent;
};

}  // namespace lanpo::qt::browser
