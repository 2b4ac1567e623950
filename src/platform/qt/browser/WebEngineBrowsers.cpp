#include "platform/qt/browser/WebEngineBrowsers.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/qt/browser/CertificateRefusal.h"
#include "platform/qt/browser/EmbeddedPage.h"
#include "platform/qt/browser/LoadingCover.h"

namespace lanpo::qt::browser {

WebEngineBrowsers::WebEngineBrowsers(const BrowserTexts& texts, TellUser tellUser)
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
    refuseCertificateErrors(view->page());
    view->setGeometry(control->rect());
    // The page is the music player: it may start playing without a click inside it.
    view->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    view->setCursor(control->cursor());
    made(view);
    view->load(startPage);
    view->show();
    new LoadingCover(view, m_texts.loading);
    return view;
}

}  // namespace lanpo::qt::browser

// The engine module's entry (see modules/ProgramModule).
extern "C" Q_DECL_EXPORT lanpo::qt::browser::BrowserEngine* lanpoBrowserEngine(
    const lanpo::BrowserTexts& texts, lanpo::qt::browser::BrowserEngine::TellUser tellUser) {
    return new lanpo::qt::browser::WebEngineBrowsers(texts, std::move(tellUser));
}
