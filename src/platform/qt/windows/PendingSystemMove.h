#pragma once
// A window move handed to the window system on a left-button press. When the release
// reaches the program, the window manager never took the pointer for that move (a quick
// click): left alone, a manager that acts on the request late would move the window until
// some later release (openbox does), and meanwhile no window takes a click. So a release
// that reaches us calls the move off. A Wayland compositor has no way to call a move off:
// there the move is handed over at the first motion with the button down instead.

#include <QObject>
#include <QPointer>

namespace lanpo::qt::windows {

class SkinnedWindow;

class PendingSystemMove : public QObject {
public:
    // Starts the move of `window` for the press being handled now.
    void start(SkinnedWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handOver(SkinnedWindow* window);
    void watch(SkinnedWindow* window);
    void forget();

    QPointer<SkinnedWindow> m_window;
    bool m_awaitingDrag = false;  // the move is asked for at the first drag, not at the press
};

}  // namespace lanpo::qt::windows
