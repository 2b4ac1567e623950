#pragma once

#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QWebEngineLoadingInfo>

#include "platform/qt/browser/RetrySchedule.h"
#include "ui/BrowserTexts.h"

class QWebEnginePage;

namespace lanpo::qt::browser {

// A web page of `page` that fails to load is replaced by the client's own page saying so,
// and loaded again after the schedule's wait (or at once with its button).
class FailedLoadRetry : public QObject {
public:
    // `texts` outlive the page.
    FailedLoadRetry(QWebEnginePage* page, const ui::BrowserTexts& texts);

private:
    void changed(const QWebEngineLoadingInfo& info);

    QWebEnginePage* m_page;
    const ui::BrowserTexts& m_texts;
    RetrySchedule m_schedule;
    QTimer m_retry;
    QUrl m_failed;
    // The failure page itself is loading: its start and end say nothing about the service.
    bool m_placingFailurePage = false;
};

}  // namespace lanpo::qt::browser
