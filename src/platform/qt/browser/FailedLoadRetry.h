#pragma once

#include <QObject>
#include <QTimer>
#include <QUrl>

#include "platform/qt/browser/LoadFailurePage.h"

class QWebEnginePage;

namespace lanpo::qt {

// A web page of `page` that fails to load is replaced by the client's own page saying so,
// and loaded again after the schedule's wait (or at once with its button).
class FailedLoadRetry : public QObject {
public:
    explicit FailedLoadRetry(QWebEnginePage* page);

private:
    void changed(const QWebEngineLoadingInfo& info);

    QWebEnginePage* m_page;
    RetrySchedule m_schedule;
    QTimer m_retry;
    QUrl m_failed;
    // The failure page itself is loading: its start and end say nothing about the service.
    bool m_placingFailurePage = false;
};

}  // namespace lanpo::qt
