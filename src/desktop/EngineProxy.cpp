#include "desktop/EngineProxy.h"

#include <QMetaObject>
#include <QNetworkProxyFactory>
#include <QObject>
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
    QObject* answerContext = nullptr;
};

EngineProxy::EngineProxy(const QUrl& serviceAddress)
    : m_lookup(std::make_shared<Lookup>()), m_answerContext(std::make_unique<QObject>()) {
    if (!engineMissesDesktopProxy(QProcessEnvironment::systemEnvironment())) return;
    m_lookup->answerContext = m_answerContext.get();
    // Detached: a lookup may block (a PAC file that does not come) and cannot be interrupted;
    // nothing waits for it, and the page meanwhile loads as without the desktop's settings.
    std::thread([lookup = m_lookup, serviceAddress] {
        const std::optional<QNetworkProxy> proxy = engineProxyFrom(
            QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(serviceAddress)));
        if (!proxy) return;
        const std::lock_guard lock(lookup->mutex);
        if (lookup->answerContext == nullptr) return;
        QMetaObject::invokeMethod(
            lookup->answerContext, [proxy = *proxy] { useForEngine(proxy); }, Qt::QueuedConnection);
    }).detach();
}

EngineProxy::~EngineProxy() {
    const std::lock_guard lock(m_lookup->mutex);
    m_lookup->answerContext = nullptr;
}

}  // namespace lanpo::desktop
