#pragma once
// Which proxy libcurl takes for one transfer, from the proxies the desktop's settings name
// for its address, best first, as libproxy writes them: "direct://", "http://host:port",
// "socks5://host:port" and so on.

#include <optional>
#include <string>
#include <vector>

namespace lanpo::download {

// What CURLOPT_PROXY is set to: "" for a direct connection, or a proxy's address in libcurl's
// terms. Nothing when no entry is one libcurl can use, and libcurl reads the environment
// itself as it would without the desktop's settings.
std::optional<std::string> curlProxyFor(const std::vector<std::string>& proxies);

}  // namespace lanpo::download
