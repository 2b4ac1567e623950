#include "platform/qt/BrowserControl.h"

#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/qt/browser/BrowserProfile.h"
#include "platform/qt/browser/LoadingCover.h"
#include "platform/qt/browser/PlayerPage.h"

namespace lanpo::qt {

namespace {
// Long enough for the splash to be mapped and painted before the engine starts.
constexpr int kCreateDelayMs = 150;
std::function<void(QWebEngineView*)> g_viewCreated;
}  // namespace

void BrowserControl::setViewCreatedHandler(std::function<void(QWebEngineView*)> handler) {
    g_viewCreated = std::move(handler);
}

BrowserControl::BrowserControl(QWidget* parent, QUrl startPage)
    : QWidget(parent), m_startPage(std::move(startPage)) {
    QTimer::singleShot(kCreateDelayMs, this, [this] { createView(); });
}

void BrowserControl::createView() {
    m_view = new QWebEngineView(this);
    // Both browsers share the program's profile (the engine's default one without it).
    QWebEngineProfile* profile = BrowserProfile::shared();
    m_view->setPage(
        new PlayerPage(profile != nullptr ? profile : QWebEngineProfile::defaultProfile(), m_view));
    m_view->setGeometry(rect());
    // The page is the music player: it may start playing without a click inside it.
    m_view->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->setCursor(cursor());
    if (g_viewCreated) g_viewCreated(m_view);
    m_view->load(m_startPage);
    m_view->show();
    new LoadingCover(m_view);
}

void BrowserControl::resizeEvent(QResizeEvent* /*event*/) {
    if (m_view != nullptr) m_view->setGeometry(rect());
}

}  // namespace lanpo::qt
