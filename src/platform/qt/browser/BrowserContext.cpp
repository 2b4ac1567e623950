#include "platform/qt/browser/BrowserContext.h"

#include "platform/ServiceAddress.h"
#include "platform/qt/Conversions.h"
#include "platform/qt/modules/ProgramModule.h"

namespace lanpo::qt::browser {

BrowserContext::BrowserContext(QString webHost, BrowserTexts texts,
                               BrowserEngine::TellUser tellUser)
    : m_webHost(std::move(webHost)), m_texts(texts), m_tellUser(std::move(tellUser)) {}

// The engine's side (and the profile with it) goes with the platform, before the
// application object.
BrowserContext::~BrowserContext() = default;

QUrl BrowserContext::address(std::string_view path) const {
    return QUrl(toQString(serviceAddress(toStdString(m_webHost), path)));
}

BrowserEngine* BrowserContext::engine() {
    if (!m_engineLoaded) {
        m_engineLoaded = true;
        m_engine = modules::makeFromModule<BrowserEngineEntry>(
            modules::kBrowserModule, kBrowserEngineEntry, m_texts, m_tellUser);
    }
    return m_engine.get();
}

void BrowserContext::viewCreated(QWidget* view) const {
    if (m_viewCreated) m_viewCreated(view);
}

}  // namespace lanpo::qt::browser
