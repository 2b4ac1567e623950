#pragma once

#include <vector>

class QEventLoop;

namespace lanpo::qt::windows {

// The nested event loops the program runs in (the main loop, modal windows, waits). Once
// the end has begun every running loop returns and no new one starts.
class EventLoops {
public:
    // Runs the loop until it quits; returns at once when the end has begun.
    void run(QEventLoop& loop);
    // Keeps events flowing for ms milliseconds, or less when the end begins meanwhile.
    void wait(int ms);
    // Quits every running loop and refuses new ones.
    void end();
    bool ending() const { return m_ending; }

private:
    std::vector<QEventLoop*> m_running;
    bool m_ending = false;
};

}  // namespace lanpo::qt::windows
