#include "platform/download/ProxyChoice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <utility>

namespace lanpo::download {

namespace {

// libproxy's schemes and libcurl's for the same kind of proxy. A bare "socks" is SOCKS 5, and
// SOCKS 5 names are resolved by the proxy (socks5h), as the engine does: on a network where
// only the proxy reaches out, the service's name may resolve nowhere else. libcurl takes one
// proxy and does not fall back to the next, so the first that it can use is taken.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kCurlSchemes{{
    {"http", "http"},
    {"https", "https"},
    {"socks", "socks5h"},
    {"socks5", "socks5h"},
    {"socks5h", "socks5h"},
    {"socks4", "socks4"},
    {"socks4a", "socks4a"},
}};

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::optional<std::string> curlProxyOf(std::string_view proxy) {
    const auto separator = proxy.find("://");
    if (separator == std::string_view::npos) return std::nullopt;
    const std::string scheme = lowerCase(proxy.substr(0, separator));
    const std::string_view server = proxy.substr(separator + 3);
    if (scheme == "direct") return std::string();
    if (server.empty()) return std::nullopt;
    for (const auto& [theirs, ours] : kCurlSchemes) {
        if (scheme == theirs) return std::string(ours) + "://" + std::string(server);
    }
    return std::nullopt;  // a proxy of another protocol (ftp://, rtsp://)
}

}  // namespace

std::optional<std::string> curlProxyFor(const std::vector<std::string>& proxies) {
    for (const std::string& proxy : proxies) {
        if (auto chosen = curlProxyOf(proxy)) return chosen;
    }
    return std::nullopt;
}

}  // namespace lanpo::download
