/*
 * Records each running nested loop so that end() can quit all of them; run and wait return at once
 * once the end has begun.
 */
#include "platform/qt/windows/EventLoops.h"

#include <QEventLoop>
#include <QTimer>

namespace lanpo::qt::windows {

void EventLoops::run(QEventLoop& loop) {
    if (m_ending) return;
    m_running.push_back(&loop);
    loop.exec();
    std::erase(m_running, &loop);
}

void EventLoops::wait(int ms) {
    if (m_ending) return;
    QEventLoop loop;
    // Tied to the loop as context, so the quit is dropped if the loop is gone before the timer
    // fires.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    run(loop);
}

void EventLoops::end() {
    m_ending = true;
    for (QEventLoop* loop : m_running) loop->quit();
}

}  // namespace lanpo::qt::windows
