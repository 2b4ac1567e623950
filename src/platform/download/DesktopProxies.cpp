#include "platform/download/DesktopProxies.h"

#include <proxy.h>

#include <memory>

namespace lanpo::download {

std::vector<std::string> desktopProxiesFor(const std::string& url) {
    // A factory for each lookup: it reads the settings as they are now, and the helper that
    // libproxy runs to read GNOME's ends with it. Lookups are rare (two for an update).
    const std::unique_ptr<pxProxyFactory, decltype(&px_proxy_factory_free)> factory(
        px_proxy_factory_new(), px_proxy_factory_free);
    if (!factory) return {};
    const std::unique_ptr<char*, decltype(&px_proxy_factory_free_proxies)> proxies(
        px_proxy_factory_get_proxies(factory.get(), url.c_str()), px_proxy_factory_free_proxies);
    if (!proxies) return {};
    std::vector<std::string> found;
    for (char** proxy = proxies.get(); *proxy != nullptr; ++proxy) found.emplace_back(*proxy);
    return found;
}

}  // namespace lanpo::download
