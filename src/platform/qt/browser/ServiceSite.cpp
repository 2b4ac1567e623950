#include "platform/qt/browser/ServiceSite.h"

#include <libpsl.h>

#include <QByteArray>
#include <algorithm>

namespace lanpo::qt::browser {

namespace {

// A host as the Public Suffix List names it: lower case, ASCII (punycode), without the
// trailing dot of a fully qualified name.
QByteArray asciiHost(const QUrl& url) {
    QByteArray host = url.host(QUrl::EncodeUnicode).toLower().toLatin1();
    if (host.endsWith('.')) host.chop(1);
    return host;
}

// A host setting may name its scheme ("https://www.example-music.cn"); its site is the same.
QByteArray webHostName(const QString& webHost) {
    const bool namesScheme = webHost.contains(QLatin1StringView("://"));
    return asciiHost(QUrl(namesScheme ? webHost : QStringLiteral("http://") + webHost));
}

// An IPv6 address has colons; an IPv4 address ends in digits, where a name ends in a
// top-level domain, which never is all digits.
bool isAddress(const QByteArray& host) {
    if (host.contains(':')) return true;
    const QByteArray last = host.mid(host.lastIndexOf('.') + 1);
    return !last.isEmpty() &&
           std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Empty for an address or a name that no one can register under (a public suffix itself,
// localhost); the list built into the library, so that the answer never depends on files
// of the machine.
QByteArray registrableDomain(const QByteArray& host) {
    if (host.isEmpty() || isAddress(host)) return {};
    const psl_ctx_t* list = psl_builtin();
    if (list == nullptr) return {};
    const char* domain = psl_registrable_domain(list, host.constData());
    return domain != nullptr ? QByteArray(domain) : QByteArray();
}

}  // namespace

bool isWebAddress(const QUrl& address) {
    const QString scheme = address.scheme();
    return scheme == QLatin1StringView("http") || scheme == QLatin1StringView("https");
}

bool isServiceSite(const QUrl& address, const QString& webHost) {
    if (!address.isValid() || !isWebAddress(address)) return false;
    const QByteArray host = asciiHost(address);
    const QByteArray service = webHostName(webHost);
    if (host.isEmpty() || service.isEmpty()) return false;
    if (host == service) return true;
    const QByteArray domain = registrableDomain(service);
    return !domain.isEmpty() && registrableDomain(host) == domain;
}

QString serviceSiteHost(const QString& webHost) {
    return QString::fromLatin1(webHostName(webHost));
}

QString serviceSiteDomain(const QString& webHost) {
    return QString::fromLatin1(registrableDomain(webHostName(webHost)));
}

}  // namespace lanpo::qt::browser
