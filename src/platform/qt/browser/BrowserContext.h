#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/BrowserTexts.h"
#include "platform/qt/browser/BrowserEngine.h"

class QWidget;

namespace lanpo::qt::browser {

// What every browser of the program shares: where its pages come from, the engine's side
// (with the one profile), the texts of the browser's own pages and dialogs, and who hears
// of each new view.
class BrowserContext {
public:
    using ViewCreatedHandler = std::function<void(QWidget* view)>;

    // `webHost` is the service's web host (it may carry a port); `tellUser` tells the user
    // something outside any window.
    BrowserContext(QString webHost, BrowserTexts texts, BrowserEngine::TellUser tellUser);
    ~BrowserContext();
    BrowserContext(const BrowserContext&) = delete;
    BrowserContext& operator=(const BrowserContext&) = delete;

    // The address of `path` on the service's web host.
    QUrl address(std::string_view path) const;
    const BrowserTexts& texts() const { return m_texts; }
    // The engine's side, loaded at its first use (once the splash is up, as the first view
    // is made then); nullptr when the engine's module cannot be loaded.
    BrowserEngine* engine();

    // Called with every view once created, before it loads its page, so that the parts of
    // the program outside the window (the desktop's media controls) can reach the page.
    void setViewCreatedHandler(ViewCreatedHandler handler) { m_viewCreated = std::move(handler); }
    void viewCreated(QWidget* view) const;

private:
    QString m_webHost;
    BrowserTexts m_texts;
    BrowserEngine::TellUser m_tellUser;
    std::unique_ptr<BrowserEngine> m_engine;
    bool m_engineLoaded = false;
    ViewCreatedHandler m_viewCreated;
};

}  // namespace lanpo::qt::browser
