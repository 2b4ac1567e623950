#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

#include "platform/BrowserTexts.h"
#include "platform/qt/browser/CrashLoop.h"
#include "platform/qt/browser/RetrySchedule.h"

namespace lanpo::qt::browser {

// A web page of `page` that fails to load is replaced by the client's own page saying so,
// and loaded again after the schedule's wait (or at once with its button). A page whose
// process ends under it (killed, crashed) is loaded again at once, unless it does so in a
// loop (CrashLoop): then it fails as a load does.
class FailedLoadRetry : public QObject {
public:
    // `texts` outlive the page.
    FailedLoadRetry(QWebEnginePage* page, const BrowserTexts& texts);

private:
    void changed(const QWebEngineLoadingInfo& info);
    void processEnded(QWebEnginePage::RenderProcessTerminationStatus status);
    // Puts the failure page saying `what` in place of `address`, and loads it again later.
    void showFailure(const QUrl& address, const QString& what);

    QWebEnginePage* m_page;
    const BrowserTexts& m_texts;
    RetrySchedule m_schedule;
    QTimer m_retry;
    QUrl m_failed;
    QElapsedTimer m_clock;
    CrashLoop m_crashLoop;
    // The failure page itself is loading: its start and end say nothing about the service.
    bool m_placingFailurePage = false;
};

}  // namespace lanpo::qt::browser
