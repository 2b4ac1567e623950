#pragma once
// The proxies the desktop's own settings name for an address, best first, through libproxy:
// GNOME's (org.gnome.system.proxy) and KDE's (kioslaverc) with its plugins, a PAC file or
// WPAD where the settings say so, and the environment on a desktop with none. It blocks for
// as long as the settings take to read, or a PAC file to fetch and run: call it off the
// user-interface thread, through ProxyLookups (ProxyLookup.h).

#include <string>
#include <vector>

namespace lanpo::download {

// {"direct://"} when the desktop names none; empty when libproxy cannot answer.
std::vector<std::string> desktopProxiesFor(const std::string& url);

}  // namespace lanpo::download
