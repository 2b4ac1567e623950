// When the desktop's own proxy settings are looked up for the browser engine (which reads the
// environment on any desktop, and KDE's settings itself), and which of the system's proxies
// the engine is given.

#include "desktop/EngineProxy.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace lanpo::desktop {
namespace {

struct DesktopCase {
    const char* name;
    std::map<std::string, std::string> variables;
    bool engineMisses;
};

class EngineMissesDesktopProxyTest : public ::testing::TestWithParam<DesktopCase> {};

TEST_P(EngineMissesDesktopProxyTest, TellsWhetherTheEngineWouldMissTheDesktopsSettings) {
    // The environment starts empty, so only the case's variables count and not those of the
    // process running the test.
    QProcessEnvironment environment;
    for (const auto& [name, value] : GetParam().variables) {
        environment.insert(QString::fromStdString(name), QString::fromStdString(value));
    }
    EXPECT_EQ(engineMissesDesktopProxy(environment), GetParam().engineMisses);
}

// XDG_CURRENT_DESKTOP may be a colon-separated list, as in "ubuntu:GNOME". An environment naming
// no desktop counts as one the engine misses. Any proxy variable, in lower case or capitals, lets
// the engine find the proxy itself. A variable set to the empty string counts as unset.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineMissesDesktopProxyTest,
    ::testing::Values(DesktopCase{"gnome", {{"XDG_CURRENT_DESKTOP", "GNOME"}}, true},
                      DesktopCase{"ubuntu", {{"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}}, true},
                      DesktopCase{"noDesktopNamed", {}, true},
                      // KDE's settings the engine reads itself.
                      DesktopCase{"kde", {{"XDG_CURRENT_DESKTOP", "KDE"}}, false},
                      DesktopCase{"kdeSession", {{"KDE_FULL_SESSION", "true"}}, false},
                      // What the environment names, the engine takes on any desktop.
                      DesktopCase{"httpProxy",
                                  {{"XDG_CURRENT_DESKTOP", "GNOME"}, {"http_proxy", "http://p:1"}},
                                  false},
                      DesktopCase{"httpsProxyInCapitals",
                                  {{"XDG_CURRENT_DESKTOP", "GNOME"}, {"HTTPS_PROXY", "http://p:1"}},
                                  false},
                      DesktopCase{"allProxy", {{"all_proxy", "socks5://p:1"}}, false},
                      DesktopCase{"pacAddress", {{"auto_proxy", "http://p/proxy.pac"}}, false},
                      DesktopCase{"socksServer", {{"SOCKS_SERVER", "p:1080"}}, false},
                      DesktopCase{"emptyIsUnset", {{"http_proxy", ""}}, true},
                      // no_proxy alone names no proxy.
                      DesktopCase{"noProxyOnly", {{"no_proxy", "lanpo.test"}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Proxies is the system's list in its order. An empty engineProxy means the engine is given no
// proxy.
struct ProxyCase {
    const char* name;
    QList<QNetworkProxy> proxies;
    std::optional<QNetworkProxy> engineProxy;
};

class EngineProxyFromTest : public ::testing::TestWithParam<ProxyCase> {};

TEST_P(EngineProxyFromTest, GivesTheEngineTheFirstProxyItTakes) {
    // Order matters: an HTTP proxy followed by NoProxy yields the HTTP proxy, while NoProxy ahead
    // of it yields nothing. A caching-only HTTP proxy is never taken.
    EXPECT_EQ(engineProxyFrom(GetParam().proxies), GetParam().engineProxy);
}

const QNetworkProxy kHttp(QNetworkProxy::HttpProxy, QStringLiteral("proxy.example"), 3128);
const QNetworkProxy kSocks(QNetworkProxy::Socks5Proxy, QStringLiteral("proxy.example"), 1080);
// kLogin carries a user name and password, and the withLogin case expects the proxy to come back
// with them.
const QNetworkProxy kLogin(QNetworkProxy::HttpProxy, QStringLiteral("proxy.example"), 3128,
                           QStringLiteral("user"), QStringLiteral("secret"));

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineProxyFromTest,
    ::testing::Values(
        ProxyCase{"http", {kHttp, QNetworkProxy(QNetworkProxy::NoProxy)}, kHttp},
        ProxyCase{"socks5", {kSocks}, kSocks}, ProxyCase{"withLogin", {kLogin}, kLogin},
        ProxyCase{"direct", {QNetworkProxy(QNetworkProxy::NoProxy), kHttp}, std::nullopt},
        ProxyCase{"cachingOnly",
                  {QNetworkProxy(QNetworkProxy::HttpCachingProxy, QStringLiteral("c"), 1)},
                  std::nullopt},
        ProxyCase{"none", {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lanpo::desktop
