#pragma once
// What the user-interface thread, a task's transfer thread and the reports waiting for the
// user-interface thread share about one task. The counters are atomics so that they can be
// read from any thread while the transfer runs.

#include <atomic>
#include <cstdint>

namespace lanpo::download {

struct TaskState {
    // Raised by every start, cancel and destroy. A report carries the generation it was made
    // in and is dropped when that is no longer the current one.
    std::atomic<std::uint64_t> generation{0};
    // The generation whose "finished" report has reached the callback.
    std::atomic<std::uint64_t> finishDelivered{0};

    std::atomic<bool> running{false};
    std::atomic<std::int64_t> startedAtNs{0};  // steady clock
    std::atomic<std::int64_t> received{0};
    std::atomic<std::int64_t> speed{0};  // bytes per second over about the last second

    void begin(std::int64_t nowNs) {
        received = 0;
        speed = 0;
        startedAtNs = nowNs;
        running = true;
    }
    void end() {
        speed = 0;
        running = false;
    }
};

}  // namespace lanpo::download
