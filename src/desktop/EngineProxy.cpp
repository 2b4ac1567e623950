#include "desktop/EngineProxy.h"

#include <QMetaObject>
#include <QNetworkProxyFactory>
#include <QObject>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace lanpo::desktop {

namespace {

// What Chromium reads from the environment (in either case) on a desktop whose settings it
// does not read: a PAC file's address, one proxy for all, one for each scheme, a SOCKS server.
constexpr const char* kEngineProxyVariables[] = {"auto_proxy",  "all_proxy", "http_proxy",
                                                 "https_proxy", "ftp_proxy", "socks_server"};

bool namesProxy(const QProcessEnvironment& environment, const QString& name) {
    return !environment.value(name).isEmpty() || !environment.value(name.toUpper()).isEmpty();
}

bool isKde(const QProcessEnvironment& environment) {
    const QStringList desktops =
        environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).split(QLatin1Char(':'));
    return desktops.contains(QStringLiteral("KDE"), Qt::CaseInsensitive) ||
           environment.contains(QStringLiteral("KDE_FULL_SESSION"));
}

// From then on the engine takes this proxy for every request but those to the machine
// itself, and no longer reads the environment (which named none).
void useForEngine(const QNetworkProxy& proxy) {
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    QNetworkProxy::setApplicationProxy(proxy);
}

}  // namespace

bool engineMissesDesktopProxy(const QProcessEnvironment& environment) {
    for (const char* name : kEngineProxyVariables) {
        if (namesProxy(environment, QString::fromLatin1(name))) return false;
    }
    return !isKde(environment);
}

std::optional<QNetworkProxy> engineProxyFrom(const QList<QNetworkProxy>& proxies) {
    if (proxies.isEmpty()) return std::nullopt;
    const QNetworkProxy& first = proxies.first();
    if (first.type() != QNetworkProxy::HttpProxy && first.type() != QNetworkProxy::Socks5Proxy) {
        return std::nullopt;
    }
    return first;
}

// Shared with the lookup's thread, which may outlive the owner: the context is cleared, under
// the lock, before it goes.
struct EngineProxy::Lookup {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    std::optional<QNetworkProxy> proxy;
    bool given = false;  // to the engine
    QObject* answerContext = nullptr;

    // On the user-interface thread.
    void giveToEngine() {
        std::unique_lock lock(mutex);
        if (!proxy || given) return;
        given = true;
        const QNetworkProxy chosen = *proxy;
        lock.unlock();
        useForEngine(chosen);
    }
};

EngineProxy::EngineProxy(const QUrl& serviceAddress)
    : m_lookup(std::make_shared<Lookup>()), m_answerContext(std::make_unique<QObject>()) {
    if (!engineMissesDesktopProxy(QProcessEnvironment::systemEnvironment())) {
        m_lookup->done = true;
        return;
    }
    m_lookup->answerContext = m_answerContext.get();
    // Detached: a lookup may block (a PAC file that does not come) and cannot be interrupted;
    // nothing waits for it longer than awaitAnswer's bound.
    std::thread([lookup = m_lookup, serviceAddress] {
        const std::optional<QNetworkProxy> proxy = engineProxyFrom(
            QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(serviceAddress)));
        const std::lock_guard lock(lookup->mutex);
        lookup->proxy = proxy;
        lookup->done = true;
        lookup->answered.notify_all();
        if (proxy && lookup->answerContext != nullptr) {
            QMetaObject::invokeMethod(
                lookup->answerContext, [lookup] { lookup->giveToEngine(); }, Qt::QueuedConnection);
        }
    }).detach();
}

EngineProxy::~EngineProxy() {
    const std::lock_guard lock(m_lookup->mutex);
    m_lookup->answerContext = nullptr;
}

void EngineProxy::awaitAnswer(std::chrono::milliseconds bound) {
    if (!m_awaited) {
        m_awaited = true;  // a lookup that hangs holds one page, not every one
        std::unique_lock lock(m_lookup->mutex);
        m_lookup->answered.wait_for(lock, bound, [this] { return m_lookup->done; });
    }
    m_lookup->giveToEngine();
}

}  // namespace lanpo::desktop
