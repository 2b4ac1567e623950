#include "platform/qt/browser/FailedLoadRetry.h"

#include <QWebEnginePage>

#include "platform/qt/Conversions.h"
#include "platform/qt/browser/LoadFailurePage.h"

namespace lanpo::qt::browser {

namespace {

// A load given up for another (a click, a new address) is no failure to show.
constexpr int kAborted = -3;

bool isWebAddress(const QUrl& address) {
    const QString scheme = address.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

}  // namespace

FailedLoadRetry::FailedLoadRetry(QWebEnginePage* page, const BrowserTexts& texts)
    : QObject(page), m_page(page), m_texts(texts) {
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] { m_page->load(m_failed); });
    connect(page, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& info) { changed(info); });
    m_clock.start();
    connect(
        page, &QWebEnginePage::renderProcessTerminated, this,
        [this](QWebEnginePage::RenderProcessTerminationStatus status) { processEnded(status); });
}

void FailedLoadRetry::processEnded(QWebEnginePage::RenderProcessTerminationStatus status) {
    if (status == QWebEnginePage::NormalTerminationStatus) return;
    // The failure page's own process ending stands for the page it replaced.
    const QUrl address =
        m_placingFailurePage || !isWebAddress(m_page->url()) ? m_failed : m_page->url();
    if (!isWebAddress(address)) return;
    m_retry.stop();
    if (m_crashLoop.ended(m_clock.elapsed())) {
        showFailure(address, toQString(m_texts.loadFailure.pageEnded));
        return;
    }
    // Not from inside the engine's report of the end.
    QTimer::singleShot(0, this, [this, address] { m_page->load(address); });
}

void FailedLoadRetry::showFailure(const QUrl& address, const QString& what) {
    m_failed = address;
    const int wait = m_schedule.nextDelaySeconds();
    m_placingFailurePage = true;
    m_page->setHtml(loadFailurePage(m_texts, what, m_failed, wait), m_failed);
    m_retry.start(wait * 1000);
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
        case QWebEngineLoadingInfo::LoadFailedStatus:
            if (m_placingFailurePage || info.errorCode() == kAborted || !isWebAddress(info.url())) {
                m_placingFailurePage = false;
                return;
            }
            showFailure(info.url(),
                        loadFailureText(m_texts.loadFailure, info.errorDomain(), info.errorCode()));
            return;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            return;
    }
}

}  // namespace lanpo::qt::browser
