#include "platform/qt/windows/PendingSystemMove.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWindow>

#include "platform/qt/windows/SkinnedWindow.h"
#include "platform/qt/windowsystem/WindowManagerMove.h"
#include "platform/qt/windowsystem/WindowSystem.h"

namespace lanpo::qt::windows {

void PendingSystemMove::start(SkinnedWindow* window) {
    // A Wayland compositor may begin a move asked for on a press when the button is already up,
    // and has no way to call it off: sway begins one for XWayland whenever asked, and natively
    // for a request that carries the serial of the release, which Qt sends when the release
    // came in before the press was handled. The move then takes the next click to end. There
    // the move is asked for only once the pointer moves with the button down, so a click
    // stays a click.
    if (windowsystem::isWaylandSession()) {
        watch(window);
        m_awaitingDrag = true;
        return;
    }
    handOver(window);
}

void PendingSystemMove::handOver(SkinnedWindow* window) {
    m_awaitingDrag = false;
    QWindow* handle = window->windowHandle();
    if (handle == nullptr || !handle->startSystemMove()) {
        forget();
        window->beginManualMove();
        return;
    }
    watch(window);
}

void PendingSystemMove::watch(SkinnedWindow* window) {
    if (!m_window) QCoreApplication::instance()->installEventFilter(this);
    m_window = window;
}

void PendingSystemMove::forget() {
    QCoreApplication::instance()->removeEventFilter(this);
    m_window = nullptr;
    m_awaitingDrag = false;
}

bool PendingSystemMove::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (m_awaitingDrag && event->type() == QEvent::MouseMove &&
        (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton) != 0) {
        if (m_window) {
            handOver(m_window);
        } else {
            forget();
        }
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (!m_awaitingDrag && m_window && m_window->windowHandle() != nullptr) {
            windowsystem::cancelWindowManagerMove(*m_window->windowHandle());
        }
        forget();
    } else if (event->type() == QEvent::MouseButtonPress) {
        forget();  // a new press: the earlier move has ended one way or another
    }
    return false;
}

}  // namespace lanpo::qt::windows
