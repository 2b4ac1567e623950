/*
 * Measures a rate from cumulative byte counts: sample() keeps a sparse deque of (time, bytes)
 * points trimmed to the window, then divides the bytes gained since the oldest kept point by the
 * time since it.
 */
#include "platform/download/RateMeter.h"

namespace lanpo::download {

RateMeter::RateMeter(Clock::duration window) : m_window(window) {}

void RateMeter::reset(Clock::time_point now, std::int64_t bytes) {
    m_samples.clear();
    m_samples.push_back({now, bytes});
}

std::int64_t RateMeter::sample(Clock::time_point now, std::int64_t bytes) {
    if (m_samples.empty()) reset(now, bytes);
    // With a one-second window a point is stored only every 50 ms or more, but the newest count
    // always enters the rate through `bytes`.
    if (now - m_samples.back().at >= m_window / 20) m_samples.push_back({now, bytes});
    const auto windowStart = now - m_window;
    while (m_samples.size() > 1 && m_samples[1].at <= windowStart) m_samples.pop_front();

    const Sample& oldest = m_samples.front();
    // Guards the division: a sample at the reset's own instant gives 0.
    if (now <= oldest.at) return 0;
    const double seconds = std::chrono::duration<double>(now - oldest.at).count();
    // Example: oldest point at 0 s with 0 bytes, now 0.5 s with 100000 bytes, gives 200000 bytes
    // per second.
    return static_cast<std::int64_t>(static_cast<double>(bytes - oldest.bytes) / seconds);
}

}  // namespace lanpo::download
