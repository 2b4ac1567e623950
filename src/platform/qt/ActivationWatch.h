#pragma once
// Calls a function whenever the watched window becomes the active one (the user clicked
// it, the window manager focused it). Parented to the window, it goes with it.

#include <QEvent>
#include <QObject>
#include <functional>

namespace lanpo::qt {

class ActivationWatch : public QObject {
public:
    ActivationWatch(QObject* window, std::function<void()> onActivated)
        : QObject(window), m_onActivated(std::move(onActivated)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && watched == parent()) m_onActivated();
        return false;
    }

private:
    std::function<void()> m_onActivated;
};

}  // namespace lanpo::qt
