#pragma once
// Tells a trickling transfer from a slow one: one that has run for a whole window and
// received fewer than a minimum of body bytes within the most recent window (a sliding
// window, judged whenever the transfer thread comes round). A server that sends a byte now
// and then keeps the no-data rule quiet; this rule catches it. Time handed in, so the rule is
// tested without waiting.
//
// Time in which the rate cap holds the transfer back (between pause() and resume()) is no
// part of any window: the clock of the rule stands still, and nothing is judged meanwhile.

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

namespace lanpo::download {

class TrickleWatch {
public:
    using Clock = std::chrono::steady_clock;

    // Watches a transfer that starts at `start` with no body yet. A window or a minimum of
    // zero or less turns the rule off.
    TrickleWatch(Clock::duration window, std::int64_t minBytes, Clock::time_point start);

    // The rate cap holds the transfer from `now` until resume(). Each is idempotent.
    void pause(Clock::time_point now);
    void resume(Clock::time_point now);

    // Records `bodyBytes`, the body received so far (never less than before), at `now`; true
    // when the transfer has run for at least a window and fewer than the minimum arrived
    // within the last window. Never true while paused.
    bool trickling(Clock::time_point now, std::int64_t bodyBytes);

private:
    struct Sample {
        Clock::duration at;  // running time: since the start, less the time paused
        std::int64_t bytes;
    };
    Clock::duration m_window;
    std::int64_t m_minBytes;
    Clock::time_point m_start;
    Clock::duration m_pausedTotal{0};
    std::optional<Clock::time_point> m_pausedSince;
    // Oldest first, each with more bytes than the one before, and none the minimum or more
    // behind the latest count: one that is can never again start a window with too little
    // after it, as the count only grows. So the transfer trickles when the oldest is a window
    // old. At most one sample per byte of the minimum.
    std::deque<Sample> m_samples;
};

}  // namespace lanpo::download
