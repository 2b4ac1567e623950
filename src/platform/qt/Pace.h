#pragma once
// The pace at which bursts of changes reach the user and the desktop: the page's playback
// (a title that scrolls changes every few milliseconds, and every change would otherwise be
// a report over the web channel and a signal to every media applet on the bus), the notes
// on the pages' downloads, and the download's progress told to screen readers.

#include <QElapsedTimer>
#include <QTimer>
#include <QtGlobal>
#include <functional>
#include <utility>

namespace lanpo::qt {

// Lets a change through at once when nothing went in the last interval; what changes faster
// waits for the end of the interval, where one flush carries it all (its owner keeps the
// latest, or merges). So at most one flush goes per interval, and the last state of a burst
// is never lost. Time comes from outside: a steady clock, and a wake-up the owner arms, so
// that the rule is tested on a clock of the test's own.
class Pace {
public:
    // Milliseconds of a steady clock.
    using Clock = std::function<qint64()>;
    // Has wake() called once, `delayMs` from now.
    using WakeUp = std::function<void(qint64 delayMs)>;

    Pace(qint64 intervalMs, Clock clock, WakeUp wakeUp, std::function<void()> flush)
        : m_intervalMs(intervalMs),
          m_clock(std::move(clock)),
          m_wakeUp(std::move(wakeUp)),
          m_flush(std::move(flush)) {}

    // Something is waiting to be flushed.
    void changed() {
        if (m_waiting) return;
        const qint64 now = m_clock();
        if (m_flushed && now - m_lastFlushMs < m_intervalMs) {
            m_waiting = true;
            m_wakeUp(m_lastFlushMs + m_intervalMs - now);
            return;
        }
        flushAt(now);
    }

    // The wake-up asked for has come. One that comes early (a coarse timer may fire a few
    // per cent before its time) asks for the rest.
    void wake() {
        if (!m_waiting) return;
        const qint64 now = m_clock();
        const qint64 dueMs = m_lastFlushMs + m_intervalMs;
        if (now < dueMs) {
            m_wakeUp(dueMs - now);
            return;
        }
        m_waiting = false;
        flushAt(now);
    }

private:
    void flushAt(qint64 now) {
        m_flushed = true;
        m_lastFlushMs = now;
        m_flush();
    }

    qint64 m_intervalMs;
    Clock m_clock;
    WakeUp m_wakeUp;
    std::function<void()> m_flush;
    bool m_flushed = false;
    bool m_waiting = false;
    qint64 m_lastFlushMs = 0;
};

// The time a Pace runs on in the program: the steady clock, and wake-ups from a single-shot
// timer of Qt's event loop. (Tests give a Pace a clock of their own.)
class EventLoopTime {
public:
    EventLoopTime() {
        m_clock.start();
        m_timer.setSingleShot(true);
    }
    EventLoopTime(const EventLoopTime&) = delete;
    EventLoopTime& operator=(const EventLoopTime&) = delete;

    Pace::Clock clock() const {
        return [this] { return m_clock.elapsed(); };
    }
    Pace::WakeUp wakeUp() {
        return [this](qint64 delayMs) { m_timer.start(static_cast<int>(delayMs)); };
    }
    // What a wake-up that comes runs.
    void onWake(std::function<void()> wake) {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(wake));
    }

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
};

// A Pace on the event loop's time.
class PaceTimer {
public:
    PaceTimer(qint64 intervalMs, std::function<void()> flush)
        : m_pace(intervalMs, m_time.clock(), m_time.wakeUp(), std::move(flush)) {
        m_time.onWake([this] { m_pace.wake(); });
    }
    PaceTimer(const PaceTimer&) = delete;
    PaceTimer& operator=(const PaceTimer&) = delete;

    void changed() { m_pace.changed(); }

private:
    EventLoopTime m_time;
    Pace m_pace;
};

}  // namespace lanpo::qt
