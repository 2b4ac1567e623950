#include "platform/qt/browser/BrowserControl.h"

#include <QTimer>

#include "platform/qt/browser/BrowserContext.h"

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
    BrowserEngine* engine = m_context.engine();
    if (engine == nullptr) return;  // said on stderr; the control stays empty
    m_view = engine->createView(this, m_startPage,
                                [this](QWidget* view) { m_context.viewCreated(view); });
    // The keyboard reaches the page through this control.
    setFocusProxy(m_view);
}

void BrowserControl::resizeEvent(QResizeEvent* /*event*/) {
    if (m_view != nullptr) m_view->setGeometry(rect());
}

}  // namespace lanpo::qt::browser
