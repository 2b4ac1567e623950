#include "platform/qt/browser/EmbeddedPage.h"

#include <QDesktopServices>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>
#include <QWidget>

#include "platform/qt/Diagnostics.h"
#include "platform/qt/browser/FailedLoadRetry.h"
#include "platform/qt/browser/NavigationRule.h"
#include "platform/qt/browser/NewWindowPage.h"
#include "platform/qt/browser/NewWindowRule.h"
#include "platform/qt/browser/PagePermissions.h"
#include "platform/qt/browser/ServiceSite.h"
#include "platform/qt/browser/UserInputWatch.h"

namespace lanpo::qt::browser {

namespace {

// What a page may save without the user's press between two loads: browsers let the first
// download through before they ask.
constexpr int kUnaskedDownloadsPerLoad = 1;

}  // namespace

EmbeddedPage::EmbeddedPage(QWebEngineProfile* profile, const BrowserTexts& texts, QWidget* view,
                           QString webHost)
    : QWebEnginePage(profile, view),
      m_webHost(std::move(webHost)),
      m_dialogs(texts, view, [this](const QUrl& origin) { return isServiceSite(origin); }) {
    m_clock.start();
    // A failed load shows the client's own page in its own language, not the engine's.
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    // The engine's own popup blocker, behind the program's: a window without a press in the
    // page is not even asked for.
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    new FailedLoadRetry(this, texts);
    refusePermissions(this);
    new UserInputWatch(
        view, [this] { userActed(); }, this);
    connect(this, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest& request) { newWindowAsked(request); });
}

bool EmbeddedPage::isServiceSite(const QUrl& address) const {
    return browser::isServiceSite(address, m_webHost);
}

void EmbeddedPage::userActed() {
    m_activation.userActed(nowMs());
    m_dialogs.userActed();
}

void EmbeddedPage::loadedByUser() {
    m_unaskedDownloads = 0;
    m_dialogs.pageLoaded();
}

bool EmbeddedPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    const bool clientsOwn = type == NavigationTypeTyped;
    const bool userActive = m_activation.isActive(nowMs());
    const NavigationVerdict verdict = navigationVerdict({.address = url,
                                                         .mainFrame = isMainFrame,
                                                         .clientsOwn = clientsOwn,
                                                         .onServiceSite = isServiceSite(url),
                                                         .userActive = userActive});
    switch (verdict) {
        case NavigationVerdict::Load:
            // A new document the user or the client asked for starts with a clean slate; one
            // the page loads by itself (a reload in a loop) does not.
            if (isMainFrame && (clientsOwn || userActive)) loadedByUser();
            return true;
        case NavigationVerdict::OpenInDesktopBrowser:
            m_activation.consume(nowMs());
            QDesktopServices::openUrl(url);
            return false;
        case NavigationVerdict::Refuse:
            printNoteOnce(m_toldNavigation,
                          QStringLiteral("the page tried to leave the service's site on its own "
                                         "(%1); it stays where it is")
                              .arg(url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)));
            return false;
    }
    return false;
}

// A window of the page opens in the desktop's browser: on a press in the page (which the
// engine must also have seen), one per press. A window whose address comes later (opened
// empty, then sent somewhere) goes through a page that hands its first address on.
void EmbeddedPage::newWindowAsked(QWebEngineNewWindowRequest& request) {
    const QUrl url = request.requestedUrl();
    if (!request.isUserInitiated() || !m_activation.consume(nowMs())) {
        printNoteOnce(m_toldWindow,
                      QStringLiteral("the page asked for a window without a click (%1); refused")
                          .arg(url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)));
        return;
    }
    if (opensInDesktopBrowser(url)) {
        QDesktopServices::openUrl(url);
    } else if (url.isEmpty() || url.toString() == QLatin1String("about:blank")) {
        request.openIn(new NewWindowPage(profile(), this));
    }
}

// Every window is dealt with when asked for (newWindowAsked): the engine gets none here.
QWebEnginePage* EmbeddedPage::createWindow(WebWindowType /*type*/) { return nullptr; }

bool EmbeddedPage::admitDownload() {
    if (m_activation.consume(nowMs())) return true;
    if (m_unaskedDownloads < kUnaskedDownloadsPerLoad) {
        ++m_unaskedDownloads;
        return true;
    }
    printNoteOnce(m_toldDownload, refusedDownloadNote());
    return false;
}

void EmbeddedPage::javaScriptAlert(const QUrl& securityOrigin, const QString& message) {
    m_dialogs.alert(securityOrigin, message);
}

bool EmbeddedPage::javaScriptConfirm(const QUrl& securityOrigin, const QString& message) {
    return m_dialogs.confirm(securityOrigin, message);
}

bool EmbeddedPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& message,
                                    const QString& defaultValue, QString* result) {
    return m_dialogs.prompt(securityOrigin, message, defaultValue, result);
}

}  // namespace lanpo::qt::browser
