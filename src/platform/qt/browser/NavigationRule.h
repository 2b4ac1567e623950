#pragma once

#include <QUrl>

namespace lanpo::qt::browser {

// What the main window's page may show, and where else an address goes. The window shows
// the service's site (its web host and the other hosts of the same registrable domain) and
// nothing else:
// - a frame inside the page loads what it likes, as in any browser: it stays in its frame;
// - the client's own loads (the start page, its failure page, the retry) always go ahead;
// - within the site everything goes ahead as the page asks, server redirects included;
// - another site, with the user's hand on the page (UserActivation), opens in the desktop's
//   browser when it is a web address, as new windows do;
// - another site that no user asked for (a script's, a frame's on the top window, a
//   redirect away) is refused, and the page stays where it is.
enum class NavigationVerdict { Load, OpenInDesktopBrowser, Refuse };

struct NavigationAsked {
    QUrl address;
    bool mainFrame = true;
    bool clientsOwn = false;
    bool onServiceSite = false;
    bool userActive = false;
};

NavigationVerdict navigationVerdict(const NavigationAsked& asked);

}  // namespace lanpo::qt::browser
