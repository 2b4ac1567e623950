#include "desktop/SingleInstance.h"

#include <QByteArrayView>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QTimer>
#include <optional>
#include <utility>

#include "platform/qt/Diagnostics.h"
#include "platform/qt/os/PrivateFolder.h"

namespace lanpo::desktop {

namespace {

// A request is one command's word and a newline. The answer says the request was taken;
// its word is the one the plain start's request has always been answered with.
constexpr QByteArrayView kAnswer = "shown\n";

QByteArray requestOf(LaunchCommand command) {
    const std::string_view word = requestWordOf(command);
    return QByteArray(word.data(), static_cast<qsizetype>(word.size())) + '\n';
}

// A running client that is ending may take a connection and close it unanswered; the next
// look then finds it gone.
constexpr int kAttempts = 3;

}  // namespace

SingleInstance::SingleInstance(Rendezvous where, Timeouts timeouts)
    : m_where(std::move(where)), m_timeouts(timeouts) {}

// The server's end removes the socket file, so the next start finds nobody there.
SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketPath() const {
    return m_where.folder + u'/' + m_where.name + QStringLiteral(".socket");
}

QString SingleInstance::lockPath() const {
    return m_where.folder + u'/' + m_where.name + QStringLiteral(".lock");
}

void SingleInstance::setRequestHandler(std::function<void(LaunchCommand)> handler) {
    m_handler = std::move(handler);
    if (!m_handler) return;
    for (const LaunchCommand command : std::exchange(m_kept, {})) m_handler(command);
}

SingleInstance::Role SingleInstance::start(LaunchCommand command) {
    // Anyone who could enter the folder could pose as the running client, or take the
    // place of ours: better two clients than one that answers a stranger.
    if (!qt::os::makePrivateFolder(m_where.folder)) {
        qt::printNote(QStringLiteral("%1 is not a folder of this user alone; starting without "
                                     "looking for a running client")
                          .arg(m_where.folder));
        return Role::Alone;
    }
    // The lock makes "is a client running? else become it" one step, so that starts at the
    // same moment end as one client. A lock left by a process that died is taken over.
    QLockFile lock(lockPath());
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (!lock.tryLock(m_timeouts.lockMs)) {
            qt::printNote(
                QStringLiteral("%1 stays locked; starting without looking for a running client")
                    .arg(lockPath()));
            return Role::Alone;
        }
        QLocalSocket running;
        switch (reach(running)) {
            case Reach::Nobody: {
                // A socket file nobody listens on was left by a client that crashed.
                QLocalServer::removeServer(socketPath());
                const bool listening = listen();
                lock.unlock();
                return listening ? Role::First : Role::Alone;
            }
            case Reach::Busy:
                lock.unlock();
                return unanswered();
            case Reach::Connected:
                lock.unlock();
                break;
        }
        switch (ask(running, command)) {
            case Answer::Shown:
                return Role::HandedOver;
            case Answer::None:
                return unanswered();
            case Answer::Closed:
                break;
        }
    }
    return unanswered();
}

SingleInstance::Role SingleInstance::unanswered() const {
    qt::printNote(QStringLiteral("the client running at %1 does not answer").arg(socketPath()));
    return Role::Unanswered;
}

SingleInstance::Reach SingleInstance::reach(QLocalSocket& running) const {
    running.connectToServer(socketPath());
    if (running.state() == QLocalSocket::ConnectedState) return Reach::Connected;
    // Still connecting: the socket is alive, its queue of connections full.
    if (running.state() == QLocalSocket::ConnectingState &&
        !running.waitForConnected(m_timeouts.answerMs)) {
        return Reach::Busy;
    }
    return running.state() == QLocalSocket::ConnectedState ? Reach::Connected : Reach::Nobody;
}

SingleInstance::Answer SingleInstance::ask(QLocalSocket& running, LaunchCommand command) const {
    running.write(requestOf(command));
    QEventLoop loop;
    QTimer patience;
    patience.setSingleShot(true);
    connect(&patience, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(&running, &QLocalSocket::readyRead, &loop, [&running, &loop] {
        if (running.canReadLine()) loop.quit();
    });
    connect(&running, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    connect(&running, &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
    patience.start(m_timeouts.answerMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (running.canReadLine()) return running.readLine() == kAnswer ? Answer::Shown : Answer::None;
    return running.state() == QLocalSocket::UnconnectedState ? Answer::Closed : Answer::None;
}

bool SingleInstance::listen() {
    auto server = std::make_unique<QLocalServer>();
    // Only this user may connect, whatever the folder's rights.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketPath())) {
        qt::printNote(QStringLiteral("cannot listen at %1 (%2); starting without a rendezvous")
                          .arg(socketPath(), server->errorString()));
        return false;
    }
    QLocalServer* listening = server.get();
    connect(listening, &QLocalServer::newConnection, this, [this, listening] {
        while (QLocalSocket* connection = listening->nextPendingConnection()) serve(connection);
    });
    m_server = std::move(server);
    return true;
}

void SingleInstance::serve(QLocalSocket* connection) {
    // A process that does not say its request in time is let go.
    auto* patience = new QTimer(connection);
    patience->setSingleShot(true);
    connect(patience, &QTimer::timeout, connection, [connection] {
        connection->abort();
        connection->deleteLater();
    });
    connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
    connect(connection, &QLocalSocket::readyRead, this,
            [this, connection] { readRequest(connection); });
    patience->start(m_timeouts.requestMs);
    readRequest(connection);
}

void SingleInstance::readRequest(QLocalSocket* connection) {
    // One byte more than the longest request (its word and the newline): a longer message
    // is another message, and so is anything after a request's newline.
    const auto longest = static_cast<qsizetype>(longestRequestWord()) + 1;
    const QByteArray seen = connection->peek(longest + 1);
    const qsizetype end = seen.indexOf('\n');
    const std::optional<LaunchCommand> command =
        end < 0 ? std::nullopt
                : commandOfRequestWord(
                      std::string_view(seen.constData(), static_cast<std::size_t>(end)));
    const bool partial = end < 0 && seen.size() < longest;
    if (partial) return;  // the rest is on its way
    if (!command || seen.size() != end + 1) {
        connection->abort();
        connection->deleteLater();
        return;
    }
    connection->read(end + 1);
    if (auto* patience = connection->findChild<QTimer*>()) patience->stop();
    const QPointer<QLocalSocket> guard(connection);
    if (m_handler) {
        m_handler(*command);
    } else {
        m_kept.push_back(*command);
    }
    if (guard.isNull()) return;
    connection->write(kAnswer.data(), kAnswer.size());
    connection->disconnectFromServer();
}

}  // namespace lanpo::desktop
