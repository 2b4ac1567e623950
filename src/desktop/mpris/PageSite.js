// Whether the document the media bridge's scripts run in is a page of the service's site.
// The client's own rule (platform/qt/browser/ServiceSite) draws the site with the Public
// Suffix List, which a script does not have: the client hands in what that rule found for
// the service's web host, its host and its registrable domain (empty where the host is a
// site of its own, as an IP address is), and a host is of the site when it is that host or
// lies under that domain. The client checks every report against its rule as well.
//
// Run at document creation, before any script of the page, so that nothing used here can
// have been replaced.
(function (site) {
    'use strict';
    if (location.protocol !== 'http:' && location.protocol !== 'https:') return false;
    let host = location.hostname.toLowerCase();
    if (host.endsWith('.')) host = host.slice(0, -1);
    if (host === site.host) return true;
    return site.domain !== '' && (host === site.domain || host.endsWith('.' + site.domain));
})
