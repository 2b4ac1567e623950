/*
 * Follows a window-manager move of a skinned window until the left button comes up. start asks Qt
 * for a system move and falls back to the window's own manual move when that fails. Once a move is
 * under way, an application-wide event filter ends it, cancelling the window manager's move on a
 * left release.
 */
#include "platform/qt/PendingSystemMove.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWindow>

#include "platform/qt/SkinnedWindow.h"
#include "platform/qt/x11/WindowManagerMove.h"

namespace lanpo::qt {

void PendingSystemMove::start(SkinnedWindow* window) {
    QWindow* handle = window->windowHandle();
    if (handle == nullptr || !handle->startSystemMove()) {
        window->beginManualMove();
        return;
    }
    // The filter is installed only when no move is tracked, so a second start just retargets it.
    if (!m_window) QCoreApplication::instance()->installEventFilter(this);
    m_window = window;
}

void PendingSystemMove::forget() {
    QCoreApplication::instance()->removeEventFilter(this);
    m_window = nullptr;
}

bool PendingSystemMove::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (m_window && m_window->windowHandle() != nullptr) {
            x11::cancelWindowManagerMove(*m_window->windowHandle());
        }
        forget();
    } else if (event->type() == QEvent::MouseButtonPress) {
        forget();  // a new press: the earlier move has ended one way or another
    }
    return false;
}

}  // namespace lanpo::qt
