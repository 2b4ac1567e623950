#include "platform/qt/browser/WebEngineBrowsers.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QThreadPool>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/qt/browser/EmbeddedPage.h"
#include "platform/qt/browser/LoadingCover.h"
#include "platform/qt/os/IdleCodePages.h"

namespace lanpo::qt::browser {

namespace {

// How long after the first page has loaded the code the engine's start-up ran is given back:
// by then the page has started playing, so what stays mapped afterwards is what playing runs.
constexpr int kStartUpCodeSettleMs = 5000;

// Gives back, once, the pages of code the engine's start-up and the first page's load left
// mapped in this process (os/IdleCodePages). Measured by make bench (bench/footprint), the
// process tree with each page counted once: 192 -> 164 MiB, nearly all of it this process's
// mappings of the engine's library; the code that playing runs again is mapped again within
// the first seconds. Also giving back the C heap's free pages (malloc_trim) took 1 MiB more,
// within the spread of runs: left out.
void releaseStartUpCodeAfterFirstLoad(QWebEngineView* view) {
    QObject::connect(
        view, &QWebEngineView::loadFinished, view,
        [] {
            // Reading the process's mappings takes some 10-25 ms, which the user-interface thread
            // does not wait for.
            QTimer::singleShot(kStartUpCodeSettleMs, QCoreApplication::instance(), [] {
                QThreadPool::globalInstance()->start([] { os::releaseIdleCodePages(); });
            });
        },
        Qt::SingleShotConnection);
}

}  // namespace

WebEngineBrowsers::WebEngineBrowsers(const ui::BrowserTexts& texts, TellUser tellUser)
    : m_texts(texts), m_profile(texts.downloads, std::move(tellUser)) {
    // Chromium composites the page in software; letting Qt Quick draw in software too (set
    // before the first view makes its Qt Quick window) spares the process a software OpenGL
    // driver of some 60 MB.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

QWidget* WebEngineBrowsers::createView(QWidget* control, const QUrl& startPage,
                                       const ViewMade& made) {
    auto* view = new QWebEngineView(control);
    // Both browsers share the program's profile.
    view->setPage(new EmbeddedPage(m_profile.get(), m_texts, view, startPage.authority()));
    view->setGeometry(control->rect());
    // The page is the music player: it may start playing without a click inside it.
    view->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    view->setCursor(control->cursor());
    made(view);
    view->load(startPage);
    view->show();
    if (!m_startUpCodeReleaseScheduled) {
        m_startUpCodeReleaseScheduled = true;
        releaseStartUpCodeAfterFirstLoad(view);
    }
    new LoadingCover(view, m_texts.loading);
    return view;
}

}  // namespace lanpo::qt::browser

// The engine module's entry (see modules/ProgramModule).
extern "C" Q_DECL_EXPORT lanpo::qt::browser::BrowserEngine* lanpoBrowserEngine(
    const lanpo::ui::BrowserTexts& texts, lanpo::qt::browser::BrowserEngine::TellUser tellUser) {
    return new lanpo::qt::browser::WebEngineBrowsers(texts, std::move(tellUser));
}
