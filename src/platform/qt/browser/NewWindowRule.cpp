/*
 * An address goes outside only when it is valid, has a non-empty host and passes isWebAddress.
 */
#include "platform/qt/browser/NewWindowRule.h"

#include "platform/qt/browser/ServiceSite.h"

namespace lanpo::qt::browser {

bool opensInDesktopBrowser(const QUrl& address) {
    return address.isValid() && !address.host().isEmpty() && isWebAddress(address);
}

}  // namespace lanpo::qt::browser
