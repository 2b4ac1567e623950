/*
 * Measures running time as time since start less paused spans. pause() and resume() only move that
 * clock; trickling() adds a sample, prunes the deque and judges the oldest sample left.
 */
#include "platform/download/TrickleWatch.h"

namespace lanpo::download {

TrickleWatch::TrickleWatch(Clock::duration window, std::int64_t minBytes, Clock::time_point start)
    : m_window(window), m_minBytes(minBytes), m_start(start) {
    // A zero-byte sample at time zero, so a transfer that never gets any body still trickles once
    // a whole window has run.
    m_samples.push_back({Clock::duration{0}, 0});
}

void TrickleWatch::pause(Clock::time_point now) {
    if (!m_pausedSince) m_pausedSince = now;
}

void TrickleWatch::resume(Clock::time_point now) {
    if (!m_pausedSince) return;
    if (now > *m_pausedSince) m_pausedTotal += now - *m_pausedSince;
    m_pausedSince.reset();
}

bool TrickleWatch::trickling(Clock::time_point now, std::int64_t bodyBytes) {
    if (m_window <= Clock::duration{0} || m_minBytes <= 0 || m_pausedSince) return false;
    const Clock::duration at = now - m_start - m_pausedTotal;
    // Of equal counts the oldest sample is the one that matters.
    if (m_samples.empty() || bodyBytes > m_samples.back().bytes) {
        m_samples.push_back({at, bodyBytes});
    }
    while (bodyBytes - m_samples.front().bytes >= m_minBytes) m_samples.pop_front();
    return m_samples.front().at <= at - m_window;
}

}  // namespace lanpo::download
