#include "platform/qt/BrowserControl.h"

#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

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
    m_view->setGeometry(rect());
    // The page is the music player: it may start playing without a click inside it.
    m_view->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->setCursor(cursor());
    if (g_viewCreated) g_viewCreated(m_view);
    m_view->load(m_startPage);
    m_view->show();
}

void BrowserControl::resizeEvent(QResizeEvent* /*event*/) {
    if (m_view != nullptr) m_view->setGeometry(rect());
}

}  // namespace lanpo::qt
