#pragma once
// Whether the environment names a proxy for an address the way libcurl reads it: the
// scheme's <scheme>_proxy (lower case, and upper case too but for http, which a CGI program
// may have had set by its request), or all_proxy. Such a proxy is the user's explicit
// choice for this program, and libcurl keeps reading it, with no_proxy, as it always has.

#include <functional>
#include <string_view>

namespace lanpo::download {

// The variable's value, or null when it is not set (std::getenv).
using EnvironmentReader = std::function<const char*(const char* name)>;

bool environmentNamesProxyFor(std::string_view url, const EnvironmentReader& read);

}  // namespace lanpo::download
