#pragma once
// Stands in for the user-interface thread's event queue: the download component posts into
// it from its own threads, and the test (or benchmark) runs what was posted on its own
// thread, as the program's event loop would.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/UiPoster.h"

namespace lanpo::testing {

class UiThreadQueue {
public:
    using Clock = std::chrono::steady_clock;

    UiPoster poster() {
        return [this](std::function<void()> function) {
            {
                const std::lock_guard lock(m_mutex);
                m_queue.push_back(std::move(function));
            }
            m_wake.notify_all();
        };
    }

    // Runs posted functions on the calling thread until `done` holds. `done` is asked again
    // after every function and at least every 10 ms. False when `limit` passed first.
    bool runUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        const auto deadline = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() >= deadline) return false;
            std::unique_lock lock(m_mutex);
            m_wake.wait_for(lock, std::chrono::milliseconds(10), [&] { return !m_queue.empty(); });
            if (m_queue.empty()) continue;
            auto function = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            function();
        }
        return true;
    }

    // Waits, running nothing, until at least `count` functions are queued.
    bool waitForQueued(std::size_t count,
                       std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        std::unique_lock lock(m_mutex);
        return m_wake.wait_for(lock, limit, [&] { return m_queue.size() >= count; });
    }

    // Runs everything queued so far.
    void runPending() {
        runUntil([this] {
            const std::lock_guard lock(m_mutex);
            return m_queue.empty();
        });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
};

}  // namespace lanpo::testing
