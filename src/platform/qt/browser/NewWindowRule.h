#pragma once

#include <QUrl>

namespace lanpo::qt::browser {

// Whether an address the page wants in a new window may go to the desktop's browser: web
// addresses only. Anything else (javascript:, file:, data:, a custom scheme) would run or
// open something on this machine on the page's say-so.
bool opensInDesktopBrowser(const QUrl& address);

}  // namespace lanpo::qt::browser
