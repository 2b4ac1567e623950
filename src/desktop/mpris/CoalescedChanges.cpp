/*
 * Each added map is merged into m_pending, later keys overwriting earlier ones, until the pace
 * calls flush; flush drops properties equal to their last signalled value, sends the rest and
 * records them in m_signalled.
 */
#include "desktop/mpris/CoalescedChanges.h"

#include <utility>

namespace lanpo::desktop::mpris {

CoalescedChanges::CoalescedChanges(qt::Pace::Clock clock, qt::Pace::WakeUp wakeUp, Send send)
    : m_send(std::move(send)),
      m_pace(kIntervalMs, std::move(clock), std::move(wakeUp), [this] { flush(); }) {}

void CoalescedChanges::add(const QVariantMap& changed) {
    m_pending.insert(changed);
    m_pace.changed();
}

void CoalescedChanges::flush() {
    QVariantMap changed = std::exchange(m_pending, {});
    for (auto it = changed.begin(); it != changed.end();) {
        const auto before = m_signalled.constFind(it.key());
        // Example: Volume signalled as 0.5, then 0.7 and 0.5 added within one interval; pending
        // holds 0.5, equal to signalled, so it is erased and nothing goes out.
        it = before != m_signalled.cend() && before.value() == it.value() ? changed.erase(it)
                                                                          : std::next(it);
    }
    if (changed.isEmpty()) return;
    m_signalled.insert(changed);
    m_send(changed);
}

}  // namespace lanpo::desktop::mpris
