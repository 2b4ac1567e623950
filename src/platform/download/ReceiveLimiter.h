#pragma once
// Holds a transfer to its receive-rate cap. libcurl's own limit (CURLOPT_MAX_RECV_SPEED_LARGE)
// forgives a burst every three seconds, and on a fast link the socket buffers fill up with
// megabytes while it waits: with a cap of 200 KiB/s it lets through about twice that. So
// the transfer is paused from its write callback instead, by a token bucket that holds the
// long-run rate to the cap exactly and lets at most one bucket through at once.

#include <chrono>
#include <cstdint>

namespace lanpo::download {

class ReceiveLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // The bucket starts full; `bucketBytes` should be at least one piece of data.
    ReceiveLimiter(std::int64_t bytesPerSecond, std::int64_t bucketBytes, Clock::time_point now);

    // Whether a piece of `bytes` may be taken now. When not, the transfer should wait until
    // resumeAt() and offer it again.
    bool admit(std::int64_t bytes, Clock::time_point now);
    Clock::time_point resumeAt() const { return m_resumeAt; }

private:
    void refill(Clock::time_point now);

    double m_bytesPerSecond;
    double m_bucketBytes;
    double m_tokens;  // may run below zero by the last piece taken
    Clock::time_point m_refilledAt;
    Clock::time_point m_resumeAt;
};

}  // namespace lanpo::download
