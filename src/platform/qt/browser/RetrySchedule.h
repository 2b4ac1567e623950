#pragma once

namespace lanpo::qt::browser {

// The waits between automatic attempts to load a failed page again: 5 s, doubled after each
// failure up to 60 s, and back to the start once a load succeeds.
class RetrySchedule {
public:
    // The wait after one more failure, in seconds.
    int nextDelaySeconds();
    void reset() { m_failures = 0; }

private:
    int m_failures = 0;
};

}  // namespace lanpo::qt::browser
