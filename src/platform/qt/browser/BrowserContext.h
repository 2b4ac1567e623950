#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <string_view>

#include "platform/qt/browser/BrowserProfile.h"
#include "ui/BrowserTexts.h"

class QWebEngineProfile;
class QWebEngineView;

namespace lanpo::qt::browser {

// What every browser of the program shares: where its pages come from, the one profile,
// the texts of the browser's own pages and dialogs, and who hears of each new view.
class BrowserContext {
public:
    using ViewCreatedHandler = std::function<void(QWebEngineView*)>;

    // `webHost` is the service's web host (it may carry a port); `tellUser` tells the user
    // something outside any window.
    BrowserContext(QString webHost, ui::BrowserTexts texts, BrowserProfile::TellUser tellUser);

    // The address of `path` on the service's web host.
    QUrl address(std::string_view path) const;
    const ui::BrowserTexts& texts() const { return m_texts; }
    // The program's profile, made at its first use: making it starts the browser engine,
    // which the splash must not wait for.
    QWebEngineProfile* profile() { return m_profile.get(); }

    // Called with every view once created, before it loads its page, so that the parts of
    // the program outside the window (the desktop's media controls) can reach the page.
    void setViewCreatedHandler(ViewCreatedHandler handler) { m_viewCreated = std::move(handler); }
    void viewCreated(QWebEngineView* view) const;

private:
    QString m_webHost;
    ui::BrowserTexts m_texts;
    BrowserProfile m_profile;
    ViewCreatedHandler m_viewCreated;
};

}  // namespace lanpo::qt::browser
