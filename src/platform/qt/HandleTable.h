#pragma once

#include <cstdint>
#include <map>
#include <utility>

namespace lanpo::qt {

// Hands out the handles of every table that shares it, so that no two values the platform
// holds ever share a handle: a handle of one kind given where another kind is expected
// names nothing rather than something else.
class HandleCounter {
public:
    std::uintptr_t next() { return m_next++; }

private:
    std::uintptr_t m_next = 1;  // 0 is never a handle
};

// Values the handlers hold by handle (regions, pictures). A handle is never handed out
// again, so one that was released names nothing from then on.
template <typename T>
class HandleTable {
public:
    explicit HandleTable(HandleCounter& counter) : m_counter(counter) {}

    std::uintptr_t add(T value) {
        const std::uintptr_t handle = m_counter.next();
        m_values.emplace(handle, std::move(value));
        return handle;
    }

    // Null for a handle that names nothing (released, or never handed out by this table).
    const T* find(std::uintptr_t handle) const {
        const auto it = m_values.find(handle);
        return it == m_values.end() ? nullptr : &it->second;
    }

    void remove(std::uintptr_t handle) { m_values.erase(handle); }

private:
    HandleCounter& m_counter;
    std::map<std::uintptr_t, T> m_values;
};

}  // namespace lanpo::qt
