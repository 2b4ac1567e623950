#include "platform/qt/browser/FailedLoadRetry.h"

#include <QWebEnginePage>

#include "platform/qt/browser/LoadFailurePage.h"

namespace lanpo::qt::browser {

namespace {
// A load given up for another (a click, a new address) is no failure to show.
constexpr int kAborted = -3;
}  // namespace

FailedLoadRetry::FailedLoadRetry(QWebEnginePage* page, const ui::BrowserTexts& texts)
    : QObject(page), m_page(page), m_texts(texts) {
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] { m_page->load(m_failed); });
    connect(page, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& info) { changed(info); });
}

void FailedLoadRetry::changed(const QWebEngineLoadingInfo& info) {
    switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            if (!m_placingFailurePage) m_retry.stop();
            return;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            if (m_placingFailurePage)
                m_placingFailurePage = false;
            else
                m_schedule.reset();
            return;
        case QWebEngineLoadingInfo::LoadFailedStatus: {
            const QString scheme = info.url().scheme();
            if (m_placingFailurePage || info.errorCode() == kAborted ||
                (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
                m_placingFailurePage = false;
                return;
            }
            m_failed = info.url();
            const int wait = m_schedule.nextDelaySeconds();
            m_placingFailurePage = true;
            const QString what =
                loadFailureText(m_texts.loadFailure, info.errorDomain(), info.errorCode());
            m_page->setHtml(loadFailurePage(m_texts, what, m_failed, wait), m_failed);
            m_retry.start(wait * 1000);
            return;
        }
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            return;
    }
}

}  // namespace lanpo::qt::browser
