#include "platform/qt/browser/LoadingCover.h"

#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "platform/qt/Conversions.h"

namespace lanpo::qt::browser {

namespace {

// A quick answer never shows the cover; only a slow one does.
constexpr int kShowAfterMs = 1000;

}  // namespace

LoadingCover::LoadingCover(QWebEngineView* view, std::string_view text)
    : QLabel(toQString(text), view->parentWidget()) {
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("background:#2a5a8a;color:#c8dcee;font-size:13px;"));
    setGeometry(view->geometry());
    hide();
    QTimer::singleShot(kShowAfterMs, this, [this, view] {
        if (m_dismissed) return;
        setGeometry(view->geometry());
        raise();
        show();
    });
    // The first layout of the document means the page has begun to show itself.
    connect(view->page(), &QWebEnginePage::contentsSizeChanged, this, [this] { dismiss(); });
    connect(view, &QWebEngineView::loadFinished, this, [this] { dismiss(); });
}

void LoadingCover::dismiss() {
    if (m_dismissed) return;
    m_dismissed = true;
    hide();
    deleteLater();
}

}  // namespace lanpo::qt::browser
