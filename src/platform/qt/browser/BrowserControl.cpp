#include "platform/qt/browser/BrowserControl.h"

#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/qt/browser/BrowserContext.h"
#include "platform/qt/browser/EmbeddedPage.h"
#include "platform/qt/browser/LoadingCover.h"

namespace lanpo::qt::browser {

namespace {
// Long enough for the splash to be mapped and painted before the engine starts.
constexpr int kCreateDelayMs = 150;
}  // namespace

BrowserControl::BrowserControl(QWidget* parent, QUrl startPage, BrowserContext& context)
    : QWidget(parent), m_startPage(std::move(startPage)), m_context(context) {
    QTimer::singleShot(kCreateDelayMs, this, [this] { createView(); });
}

void BrowserControl::createView() {
    m_view = new QWebEngineView(this);
    // Both browsers share the program's profile.
    m_view->setPage(new EmbeddedPage(m_context.profile(), m_context.texts(), m_view));
    m_view->setGeometry(rect());
    // The page is the music player: it may start playing without a click inside it.
    m_view->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->setCursor(cursor());
    m_context.viewCreated(m_view);
    m_view->load(m_startPage);
    m_view->show();
    // The keyboard reaches the page through this control.
    setFocusProxy(m_view);
    new LoadingCover(m_view, m_context.texts().loading);
}

void BrowserControl::resizeEvent(QResizeEvent* /*event*/) {
    if (m_view != nullptr) m_view->setGeometry(rect());
}

}  // namespace lanpo::qt::browser
