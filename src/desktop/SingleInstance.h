#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "desktop/Rendezvous.h"

class QLocalServer;
class QLocalSocket;

namespace lanpo::desktop {

// One client per user and display. The first start listens on the rendezvous' socket; a
// later one connects, asks the running client to show its window, and ends once it has.
// Only the one request "raise" is ever answered; the running client closes any other.
class SingleInstance : public QObject {
public:
    enum class Role {
        First,       // no client was running: this one answers the later starts
        HandedOver,  // the running client has shown its window: this process ends
        Unanswered,  // a client holds the rendezvous but does not answer
        Alone,       // no rendezvous to be had (a folder others may enter ...): runs without
    };

    using Timeouts = RendezvousTimeouts;

    explicit SingleInstance(Rendezvous where, Timeouts timeouts = {});
    ~SingleInstance() override;

    // Takes the rendezvous, or hands over to the client that holds it. Runs the event loop
    // while it waits for an answer.
    Role start();
    // Called on the user-interface thread for each request to show the window; the answer
    // goes back once it returns.
    void setRaiseHandler(std::function<void()> handler);

    QString socketPath() const;
    QString lockPath() const;

private:
    enum class Reach { Connected, Nobody, Busy };
    enum class Answer { Shown, Closed, None };

    Role unanswered() const;
    Reach reach(QLocalSocket& running) const;
    Answer ask(QLocalSocket& running) const;
    bool listen();
    void serve(QLocalSocket* connection);
    void readRequest(QLocalSocket* connection);

    Rendezvous m_where;
    Timeouts m_timeouts;
    std::unique_ptr<QLocalServer> m_server;
    std::function<void()> m_raise;
};

}  // namespace lanpo::desktop
