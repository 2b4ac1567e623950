#include "platform/ServiceAddress.h"

namespace lanpo {

namespace {

bool namesScheme(std::string_view host, std::string_view scheme) {
    if (host.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        const char c = host[i];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != scheme[i]) return false;
    }
    return true;
}

}  // namespace

std::string serviceAddress(std::string_view host, std::string_view path) {
    std::string address;
    if (!namesScheme(host, "http://") && !namesScheme(host, "https://")) address = "http://";
    // A trailing "/" of the setting would double the path's own.
    while (!host.empty() && host.back() == '/') host.remove_suffix(1);
    address += host;
    address += path;
    return address;
}

}  // namespace lanpo
