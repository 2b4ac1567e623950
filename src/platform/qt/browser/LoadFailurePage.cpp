#include "platform/qt/browser/LoadFailurePage.h"

#include <algorithm>

namespace lanpo::qt {

namespace {

constexpr int kFirstDelaySeconds = 5;
constexpr int kLongestDelaySeconds = 60;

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

QString loadFailureText(QWebEngineLoadingInfo::ErrorDomain domain, int code) {
    switch (domain) {
        case QWebEngineLoadingInfo::HttpStatusCodeDomain:
            return QStringLiteral("服务器出错（%1）").arg(code);
        case QWebEngineLoadingInfo::CertificateErrorDomain:
            return QStringLiteral("服务器的证书无效");
        case QWebEngineLoadingInfo::DnsErrorDomain:
            return QStringLiteral("找不到服务器");
        default:
            break;
    }
    switch (code) {
        case kNameNotResolved:
        case kNameResolutionFailed:
            return QStringLiteral("找不到服务器");
        case kTimedOut:
        case kConnectionTimedOut:
            return QStringLiteral("连接超时");
        case kInternetDisconnected:
        case kAddressUnreachable:
            return QStringLiteral("网络没有连接");
        case kConnectionRefused:
        case kConnectionFailed:
            return QStringLiteral("无法连接到服务器");
        case kConnectionClosed:
        case kConnectionReset:
        case kConnectionAborted:
            return QStringLiteral("与服务器的连接中断了");
        default:
            return QStringLiteral("页面没有打开（错误 %1）").arg(code);
    }
}

QString loadFailurePage(const QString& what, const QUrl& address, int retrySeconds) {
    return QStringLiteral(
               "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
               "<title>澜珀音乐盒2012</title><style>"
               "html,body{margin:0;height:100%;overflow:hidden;background:#2a5a8a;color:#fff;"
               "font:14px \"微软雅黑\",\"Noto Sans CJK SC\",sans-serif;}"
               "body{display:flex;flex-direction:column;align-items:center;"
               "justify-content:center;gap:16px;}"
               ".what{font-size:16px;}"
               ".note{font-size:12px;color:#c8dcee;}"
               "a{padding:5px 26px;border:1px solid #fff;border-radius:4px;color:#fff;"
               "background:#3b70a4;text-decoration:none;}"
               "a:hover{background:#4a82b8;}"
               "</style></head><body>"
               "<div class=\"what\">%1</div><a href=\"%2\">重试</a>"
               "<div class=\"note\"><span id=\"left\">%3</span> 秒后自动重试</div>"
               "<script>let left=%3;setInterval(()=>{if(left>1)"
               "document.getElementById('left').textContent=--left;},1000);</script>"
               "</body></html>")
        .arg(what.toHtmlEscaped(), address.toString(QUrl::FullyEncoded).toHtmlEscaped(),
             QString::number(retrySeconds));
}

int RetrySchedule::nextDelaySeconds() {
    const int doublings = std::min(m_failures, 4);
    ++m_failures;
    return std::min(kFirstDelaySeconds << doublings, kLongestDelaySeconds);
}

}  // namespace lanpo::qt
