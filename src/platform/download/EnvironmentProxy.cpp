/*
 * Decides from the scheme, lower-cased before the variable names are built, whether the
 * environment names a proxy, with all_proxy checked last.
 */
#include "platform/download/EnvironmentProxy.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace lanpo::download {

namespace {

// A variable set to the empty string counts as not set.
bool isSet(const EnvironmentReader& read, const std::string& name) {
    const char* value = read(name.c_str());
    return value != nullptr && *value != '\0';
}

std::string convertCase(std::string_view text, int (*convert)(int)) {
    std::string converted(text);
    std::transform(converted.begin(), converted.end(), converted.begin(),
                   [convert](unsigned char c) { return static_cast<char>(convert(c)); });
    return converted;
}

}  // namespace

bool environmentNamesProxyFor(std::string_view url, const EnvironmentReader& read) {
    const auto separator = url.find("://");
    if (separator == std::string_view::npos) return false;
    const std::string scheme = convertCase(url.substr(0, separator), ::tolower);
    if (isSet(read, scheme + "_proxy")) return true;
    if (scheme != "http" && isSet(read, convertCase(scheme, ::toupper) + "_PROXY")) return true;
    return isSet(read, "all_proxy") || isSet(read, "ALL_PROXY");
}

}  // namespace lanpo::download
