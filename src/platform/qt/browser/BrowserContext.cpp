#include "platform/qt/browser/BrowserContext.h"

#include "platform/qt/Conversions.h"

namespace lanpo::qt::browser {

BrowserContext::BrowserContext(QString webHost, ui::BrowserTexts texts,
                               BrowserProfile::TellUser tellUser)
    : m_webHost(std::move(webHost)),
      m_texts(texts),
      m_profile(m_texts.downloads, std::move(tellUser)) {}

QUrl BrowserContext::address(std::string_view path) const {
    return QUrl(QStringLiteral("http://") + m_webHost + toQString(path));
}

void BrowserContext::viewCreated(QWebEngineView* view) const {
    if (m_viewCreated) m_viewCreated(view);
}

}  // namespace lanpo::qt::browser
