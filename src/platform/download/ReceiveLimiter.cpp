#include "platform/download/ReceiveLimiter.h"

#include <algorithm>

namespace lanpo::download {

ReceiveLimiter::ReceiveLimiter(std::int64_t bytesPerSecond, std::int64_t bucketBytes,
                               Clock::time_point now)
    : m_bytesPerSecond(static_cast<double>(bytesPerSecond)),
      m_bucketBytes(static_cast<double>(bucketBytes)),
      m_tokens(m_bucketBytes),
      m_refilledAt(now),
      m_resumeAt(now) {}

bool ReceiveLimiter::admit(std::int64_t bytes, Clock::time_point now) {
    refill(now);
    if (m_tokens >= 0) {
        // Taken whole, even beyond the tokens there are: the debt is waited off afterwards.
        m_tokens -= static_cast<double>(bytes);
        return true;
    }
    // Rounded up, so that the piece is taken when it is offered again at resumeAt().
    m_resumeAt = now + std::chrono::ceil<Clock::duration>(
                           std::chrono::duration<double>(-m_tokens / m_bytesPerSecond));
    return false;
}

void ReceiveLimiter::refill(Clock::time_point now) {
    const double seconds = std::chrono::duration<double>(now - m_refilledAt).count();
    if (seconds <= 0) return;
    m_tokens = std::min(m_bucketBytes, m_tokens + seconds * m_bytesPerSecond);
    m_refilledAt = now;
}

}  // namespace lanpo::download
