#include "platform/qt/browser/NewWindowPage.h"

#include <QDesktopServices>
#include <QTimer>

#include "platform/qt/browser/NewWindowRule.h"

namespace lanpo::qt::browser {

namespace {
// A window whose address never arrives (a javascript: or file: target the engine refuses
// itself) must not live on unseen.
constexpr int kUnusedLifetimeMs = 10000;
}  // namespace

NewWindowPage::NewWindowPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {
    QTimer::singleShot(kUnusedLifetimeMs, this, [this] { deleteLater(); });
}

bool NewWindowPage::acceptNavigationRequest(const QUrl& url, NavigationType /*type*/,
                                            bool isMainFrame) {
    if (m_done || !isMainFrame) return false;
    m_done = true;
    if (opensInDesktopBrowser(url)) QDesktopServices::openUrl(url);
    // Not now: the engine is still inside this call on the page.
    QTimer::singleShot(0, this, [this] { deleteLater(); });
    return false;
}

}  // namespace lanpo::qt::browser
