#pragma once
// The service's site: the pages the client treats as the service's own. It is the service's
// web host and every other host of the same registrable domain ("www.example.cn" and
// "bbs.example.cn" both belong to "example.cn"), as browsers draw the line between sites,
// from the Public Suffix List ("a.com.cn" and "b.com.cn" are different sites, and so are
// "a.github.io" and "b.github.io"). An IP address, or a name without a registrable domain
// (localhost), is a site of its own alone. The scheme must be http or https; the port is not
// part of the site.

#include <QString>
#include <QUrl>

namespace lanpo::qt::browser {

// Whether `address` is a web address: http or https, the only schemes the client loads,
// sites or not, and hands to the desktop's browser.
bool isWebAddress(const QUrl& address);

// Whether `address` is a page of the site of `webHost` (the service's web host, which may
// carry a port).
bool isServiceSite(const QUrl& address, const QString& webHost);

// The registrable domain `isServiceSite` compares hosts by, in ASCII (punycode), or empty
// when `webHost` has none: then its host alone is the site.
QString serviceSiteDomain(const QString& webHost);

// The service's web host's name alone, in ASCII (punycode), lower case: no scheme, no port.
QString serviceSiteHost(const QString& webHost);

}  // namespace lanpo::qt::browser
