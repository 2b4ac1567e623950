#pragma once
// The transfer speed "right now": bytes per second over about the last second, from a byte
// count sampled whenever the transfer thread comes round (at least every 100 ms).

#include <chrono>
#include <cstdint>
#include <deque>

namespace lanpo::download {

class RateMeter {
public:
    using Clock = std::chrono::steady_clock;

    explicit RateMeter(Clock::duration window = std::chrono::seconds(1));

    // Starts measuring afresh from `bytes` at `now`.
    void reset(Clock::time_point now, std::int64_t bytes = 0);
    // Records the byte count reached at `now` and returns the rate over the last window
    // (over the time since the reset while that is shorter); 0 when no time has passed.
    std::int64_t sample(Clock::time_point now, std::int64_t bytes);

private:
    struct Sample {
        Clock::time_point at;
        std::int64_t bytes;
    };
    Clock::duration m_window;
    // Oldest first; the first is the last one taken at or before the start of the window
    // (or the reset, when that is more recent). Kept sparse, one per twentieth of the
    // window, so that a fast transfer does not grow it.
    std::deque<Sample> m_samples;
};

}  // namespace lanpo::download
