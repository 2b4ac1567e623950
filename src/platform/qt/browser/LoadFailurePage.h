#pragma once

#include <QString>
#include <QUrl>
#include <QWebEngineLoadingInfo>

#include "platform/BrowserTexts.h"

namespace lanpo::qt::browser {

// What went wrong with a page's load, in one line for the user.
QString loadFailureText(const LoadFailureTexts& texts, QWebEngineLoadingInfo::ErrorDomain domain,
                        int code);

// The page shown in place of one that failed to load: what failed, a button that loads
// `address` again, and the seconds until the client does so itself.
QString loadFailurePage(const BrowserTexts& texts, const QString& what, const QUrl& address,
                        int retrySeconds);

}  // namespace lanpo::qt::browser
