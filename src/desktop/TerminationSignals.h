#pragma once
// Ends the program cleanly when the system asks it to (SIGTERM at logout or from `kill`,
// SIGINT from Ctrl+C in a terminal, SIGHUP when the terminal goes). The signal handler only
// writes the signal into a pipe; the event loop reads it there and calls the handler
// given, so the end runs as ordinary program code. A second signal while the first is
// being handled ends the process at once.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace lanpo::desktop {

class TerminationSignals : public QObject {
public:
    explicit TerminationSignals(std::function<void()> onTermination);
    ~TerminationSignals() override;

private:
    std::function<void()> m_onTermination;
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace lanpo::desktop
