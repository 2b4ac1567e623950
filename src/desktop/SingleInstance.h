#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "desktop/LaunchCommand.h"
#include "desktop/Rendezvous.h"

class QLocalServer;
class QLocalSocket;

namespace lanpo::desktop {

// One client per user and display. The first start listens on the rendezvous' socket; a
// later one connects, hands its command over (by default: show the window), and ends once
// the running client has taken it. Only the requests of the fixed table of commands
// (LaunchCommand) are ever answered; the running client closes any other message.
class SingleInstance : public QObject {
public:
    enum class Role {
        First,       // no client was running: this one answers the later starts
        HandedOver,  // the running client has taken the command: this process ends
        Unanswered,  // a client holds the rendezvous but does not answer
        Alone,       // no rendezvous to be had (a folder others may enter ...): runs without
    };

    using Timeouts = RendezvousTimeouts;

    explicit SingleInstance(Rendezvous where, Timeouts timeouts = {});
    ~SingleInstance() override;

    // Takes the rendezvous, or hands `command` over to the client that holds it. Runs the
    // event loop while it waits for an answer.
    Role start(LaunchCommand command = LaunchCommand::Show);
    // Called on the user-interface thread with each command a later start hands over; the
    // answer goes back once it returns. The commands that came before there was a handler
    // (the client was still starting) are given to it at once, in the order they came.
    void setRequestHandler(std::function<void(LaunchCommand)> handler);

    QString socketPath() const;
    QString lockPath() const;

private:
    enum class Reach { Connected, Nobody, Busy };
    enum class Answer { Shown, Closed, None };

    Role unanswered() const;
    Reach reach(QLocalSocket& running) const;
    Answer ask(QLocalSocket& running, LaunchCommand command) const;
    bool listen();
    void serve(QLocalSocket* connection);
    void readRequest(QLocalSocket* connection);

    Rendezvous m_where;
    Timeouts m_timeouts;
    std::unique_ptr<QLocalServer> m_server;
    std::function<void(LaunchCommand)> m_handler;
    std::vector<LaunchCommand> m_kept;
};

}  // namespace lanpo::desktop
