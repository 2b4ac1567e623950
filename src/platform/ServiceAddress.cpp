#include "platform/ServiceAddress.h"

#include <cstdlib>

#include "BuildConfig.h"

namespace lanpo {

namespace {

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool namesScheme(std::string_view host, std::string_view scheme) {
    if (host.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (lowered(host[i]) != scheme[i]) return false;
    }
    return true;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The host name of a setting: without scheme, path, port or the brackets of an IPv6 address,
// in lower case.
std::string hostName(std::string_view setting) {
    if (const std::size_t scheme = setting.find("://"); scheme != std::string_view::npos)
        setting.remove_prefix(scheme + 3);
    setting = setting.substr(0, setting.find_first_of("/?#"));
    if (setting.starts_with('[')) {
        setting = setting.substr(1, setting.find(']') - 1);
    } else if (const std::size_t colon = setting.rfind(':'); colon != std::string_view::npos) {
        setting = setting.substr(0, colon);
    }
    std::string name;
    for (const char c : setting) name += lowered(c);
    return name;
}

// Only a test build reads it; a release build has no way to be pointed elsewhere.
std::string_view testServiceHost(std::string_view configured) {
#if LANPO_TEST_SEAMS
    const char* given = std::getenv("LANPO_TEST_SERVICE_HOST");
    if (given != nullptr && isTestOnlyHost(given)) return given;
#endif
    return configured;
}

}  // namespace

bool isTestOnlyHost(std::string_view host) {
    const std::string name = hostName(host);
    if (name == "localhost" || name == "::1" || endsWith(name, ".test")) return true;
    if (!name.starts_with("127.")) return false;
    int dots = 0;
    for (const char c : name) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return false;
    }
    return dots == 3;
}

std::string serviceAddress(std::string_view host, std::string_view path) {
    host = testServiceHost(host);
    std::string address;
    if (!namesScheme(host, "http://") && !namesScheme(host, "https://")) address = "http://";
    // A trailing "/" of the setting would double the path's own.
    while (!host.empty() && host.back() == '/') host.remove_suffix(1);
    address += host;
    address += path;
    return address;
}

}  // namespace lanpo
