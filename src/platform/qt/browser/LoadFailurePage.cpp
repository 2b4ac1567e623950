/*
 * Turns a failed load into words and a page: loadFailureText picks one line by the error's domain
 * first, then by the engine's error number, and loadFailurePage fills the texts' page template
 * with that line, the address, the retry seconds and the title.
 */
#include "platform/qt/browser/LoadFailurePage.h"

#include "platform/qt/Conversions.h"

namespace lanpo::qt::browser {

namespace {

// The engine's network error numbers (net/base/net_error_list.h).
constexpr int kTimedOut = -7;
constexpr int kConnectionClosed = -100;
constexpr int kConnectionReset = -101;
constexpr int kConnectionRefused = -102;
constexpr int kConnectionAborted = -103;
constexpr int kConnectionFailed = -104;
constexpr int kNameNotResolved = -105;
constexpr int kInternetDisconnected = -106;
constexpr int kAddressUnreachable = -109;
constexpr int kConnectionTimedOut = -118;
constexpr int kNameResolutionFailed = -137;

}  // namespace

QString loadFailureText(const LoadFailureTexts& texts, QWebEngineLoadingInfo::ErrorDomain domain,
                        int code) {
    // The domain decides first: an HTTP status puts its code into the server-error text (a 503
    // fills its placeholder), while a certificate or DNS domain needs no code.
    switch (domain) {
        case QWebEngineLoadingInfo::HttpStatusCodeDomain:
            return toQString(texts.serverError).arg(code);
        case QWebEngineLoadingInfo::CertificateErrorDomain:
            return toQString(texts.badCertificate);
        case QWebEngineLoadingInfo::DnsErrorDomain:
            return toQString(texts.serverNotFound);
        default:
            break;
    }
    // Any other domain falls to the error number; several numbers share one text, and a number not
    // listed here shows itself in the other-error text.
    switch (code) {
        case kNameNotResolved:
        case kNameResolutionFailed:
            return toQString(texts.serverNotFound);
        case kTimedOut:
        case kConnectionTimedOut:
            return toQString(texts.timedOut);
        case kInternetDisconnected:
        case kAddressUnreachable:
            return toQString(texts.offline);
        case kConnectionRefused:
        case kConnectionFailed:
            return toQString(texts.refused);
        case kConnectionClosed:
        case kConnectionReset:
        case kConnectionAborted:
            return toQString(texts.interrupted);
        default:
            return toQString(texts.otherError).arg(code);
    }
}

QString loadFailurePage(const BrowserTexts& texts, const QString& what, const QUrl& address,
                        int retrySeconds) {
    // The placeholders take, in order, the line, the fully encoded address, the seconds and the
    // title; all but the number are HTML-escaped, so a quote or angle bracket shows as text.
    return toQString(texts.loadFailure.page)
        .arg(what.toHtmlEscaped(), address.toString(QUrl::FullyEncoded).toHtmlEscaped(),
             QString::number(retrySeconds), toQString(texts.title).toHtmlEscaped());
}

}  // namespace lanpo::qt::browser
