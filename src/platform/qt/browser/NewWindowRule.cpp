#include "platform/qt/browser/NewWindowRule.h"

namespace lanpo::qt::browser {

bool opensInDesktopBrowser(const QUrl& address) {
    if (!address.isValid() || address.host().isEmpty()) return false;
    const QString scheme = address.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

}  // namespace lanpo::qt::browser
