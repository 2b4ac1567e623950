#pragma once

#include <QVariantMap>
#include <functional>

#include "platform/qt/Pace.h"

namespace lanpo::desktop::mpris {

// The player's PropertiesChanged at a pace media applets can follow: the first change goes at
// once; what changes within kIntervalMs after a signal is merged, each property with its
// latest value, and goes as one signal at the interval's end. A property that comes back to
// the value last signalled within the interval is left out, and a merge that leaves nothing
// sends nothing.
class CoalescedChanges {
public:
    static constexpr qint64 kIntervalMs = 500;
    using Send = std::function<void(const QVariantMap& changed)>;

    CoalescedChanges(qt::Pace::Clock clock, qt::Pace::WakeUp wakeUp, Send send);

    void add(const QVariantMap& changed);
    // The wake-up `wakeUp` was asked for has come.
    void wake() { m_pace.wake(); }

private:
    void flush();

    Send m_send;
    QVariantMap m_pending;
    QVariantMap m_signalled;
    qt::Pace m_pace;
};

}  // namespace lanpo::desktop::mpris
