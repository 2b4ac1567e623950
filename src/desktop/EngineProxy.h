#pragma once
// The desktop's own proxy settings for the browser engine, where the engine does not read
// them itself. Debian's Qt WebEngine is built without GLib's settings library (GIO), so on
// GNOME and the desktops built on it its Chromium reads only the environment (http_proxy,
// https_proxy, no_proxy and the like); KDE's settings (kioslaverc) it reads itself. There,
// Qt's own system proxy (libproxy, which reads GNOME's settings, and runs a PAC file they
// name) is asked for the service's address on a thread of its own, and a proxy it names
// becomes the application's proxy, which the engine takes for its requests from then on (it
// looks again at each). The lookup starts early; the engine's first page waits for it, briefly.

#include <QList>
#include <QNetworkProxy>
#include <QProcessEnvironment>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>

namespace lanpo::desktop {

// Whether the engine would miss the desktop's own settings in `environment`: no proxy named
// in the environment, which the engine reads on any desktop, and a desktop other than KDE.
bool engineMissesDesktopProxy(const QProcessEnvironment& environment);

// The application proxy for the engine from the system's proxies for the service's address,
// best first: the first, when it is one the engine takes (HTTP or SOCKS 5), with the login the
// settings hold (the engine answers the proxy's challenge with it, as the download component
// does); nothing for a direct connection.
std::optional<QNetworkProxy> engineProxyFrom(const QList<QNetworkProxy>& proxies);

class EngineProxy {
public:
    // Starts the lookup for `serviceAddress` when the engine would miss the desktop's settings.
    explicit EngineProxy(const QUrl& serviceAddress);
    // An answer that comes later is dropped.
    ~EngineProxy();

    // Before the engine's first page: waits for the answer at most `bound` (the first time
    // only), and gives the engine the proxy it names, so that the page's first request
    // already goes through it. An answer that comes later reaches the engine through the
    // event loop.
    void awaitAnswer(std::chrono::milliseconds bound);

    EngineProxy(const EngineProxy&) = delete;
    EngineProxy& operator=(const EngineProxy&) = delete;

private:
    struct Lookup;
    std::shared_ptr<Lookup> m_lookup;
    std::unique_ptr<QObject> m_answerContext;  // on the user-interface thread
    bool m_awaited = false;
};

}  // namespace lanpo::desktop
