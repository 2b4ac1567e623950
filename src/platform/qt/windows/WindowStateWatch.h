#pragma once
// Calls a function whenever the watched window comes to the user: it becomes the active
// one (clicked, focused by the window manager) or leaves the minimised state. Parented to
// the window, it goes with it.

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <functional>

namespace lanpo::qt::windows {

class WindowStateWatch : public QObject {
public:
    WindowStateWatch(QWidget* window, std::function<void()> onShown)
        : QObject(window), m_onShown(std::move(onShown)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != parent()) return false;
        const bool restored = event->type() == QEvent::WindowStateChange &&
                              !static_cast<QWidget*>(watched)->isMinimized();
        if (event->type() == QEvent::WindowActivate || restored) m_onShown();
        return false;
    }

private:
    std::function<void()> m_onShown;
};

}  // namespace lanpo::qt::windows
