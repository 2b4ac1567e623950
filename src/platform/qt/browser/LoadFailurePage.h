#pragma once

#include <QString>
#include <QUrl>
#include <QWebEngineLoadingInfo>

namespace lanpo::qt {

// What went wrong with a page's load, in one line for the user.
QString loadFailureText(QWebEngineLoadingInfo::ErrorDomain domain, int code);

// The page shown in place of one that failed to load: what failed, a button that loads
// `address` again, and the seconds until the client does so itself.
QString loadFailurePage(const QString& what, const QUrl& address, int retrySeconds);

// The waits between automatic attempts to load a failed page again: 5 s, doubled after each
// failure up to 60 s, and back to the start once a load succeeds.
class RetrySchedule {
public:
    // The wait after one more failure, in seconds.
    int nextDelaySeconds();
    void reset() { m_failures = 0; }

private:
    int m_failures = 0;
};

}  // namespace lanpo::qt
