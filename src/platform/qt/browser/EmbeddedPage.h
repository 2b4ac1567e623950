#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWebEnginePage>

#include "platform/BrowserTexts.h"
#include "platform/qt/browser/DownloadAdmission.h"
#include "platform/qt/browser/PageDialogs.h"
#include "platform/qt/browser/UserActivation.h"

class QWebEngineNewWindowRequest;
class QWidget;

namespace lanpo::qt::browser {

// The page of the client's browsers (the main window's player, the updater's news), a guest
// that gets no more of the desktop than a browser tab would:
// - it shows the service's site and nothing else (NavigationRule);
// - a window it asks for opens in the desktop's browser, and only on the user's press in the
//   page, one per press (UserActivation); so does a link to another site;
// - its downloads are saved on the user's press, and one without per load (PageDownloads
//   asks admitDownload; DownloadAdmission);
// - its dialogs are the program's own, paced and marked with a foreign frame's origin
//   (PageDialogs); its requests for rights are refused (PagePermissions);
// - a load that fails shows the client's own page and is tried again (FailedLoadRetry).
class EmbeddedPage : public QWebEnginePage, public DownloadAdmitter {
public:
    // `texts` outlive the page; `webHost` is the service's web host (it may carry a port).
    EmbeddedPage(QWebEngineProfile* profile, const BrowserTexts& texts, QWidget* view,
                 QString webHost);

    // Whether a download the page started may be saved: on the user's press, or the first
    // one without since the user or the client loaded the page.
    bool admitDownload() override;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& message,
                          const QString& defaultValue, QString* result) override;

private:
    void newWindowAsked(QWebEngineNewWindowRequest& request);
    void userActed();
    void loadedByUser();
    bool isServiceSite(const QUrl& address) const;
    qint64 nowMs() const { return m_clock.elapsed(); }

    QString m_webHost;
    QElapsedTimer m_clock;
    UserActivation m_activation;
    PageDialogs m_dialogs;
    int m_unaskedDownloads = 0;
    // Each refusal is said once a run on stderr, so that a page that insists fills nothing.
    bool m_toldWindow = false;
    bool m_toldNavigation = false;
    bool m_toldDownload = false;
};

}  // namespace lanpo::qt::browser
