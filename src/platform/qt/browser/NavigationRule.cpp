/*
 * Checks in order, first match winning: a frame's load, the client's own or the site's goes ahead;
 * a user-activated web address goes outside; anything else is refused.
 */
#include "platform/qt/browser/NavigationRule.h"

#include "platform/qt/browser/NewWindowRule.h"

namespace lanpo::qt::browser {

NavigationVerdict navigationVerdict(const NavigationAsked& asked) {
    if (!asked.mainFrame || asked.clientsOwn || asked.onServiceSite) {
        return NavigationVerdict::Load;
    }
    if (asked.userActive && opensInDesktopBrowser(asked.address)) {
        return NavigationVerdict::OpenInDesktopBrowser;
    }
    return NavigationVerdict::Refuse;
}

}  // namespace lanpo::qt::browser
