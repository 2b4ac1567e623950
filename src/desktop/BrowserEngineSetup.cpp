#include "desktop/BrowserEngineSetup.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QtGlobal>

#include "platform/qt/os/CurrentUser.h"

namespace lanpo::desktop {

void prepareBrowserEngine() {
    // One page, one renderer: no spare renderer, audio in the browser process, no
    // background traffic of the engine's own, and Chromium logging only what is fatal. The
    // engine's own media-key player stays off: the client publishes the page's media
    // controls itself, and the desktop should see one player, not two.
    QByteArray flags =
        "--renderer-process-limit=1 --disable-gpu "
        "--disable-features=AudioServiceOutOfProcess,SpareRendererForSitePerProcess,Translate,"
        "HardwareMediaKeyHandling "
        "--disable-background-networking --disable-component-update --no-first-run "
        "--log-level=3";
    if (qt::os::runsAsRoot()) flags += " --no-sandbox";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);

    // Chromium composites the page in software (and Qt Quick draws it in software, set by the
    // engine's module); keeping the X11 OpenGL integration unloaded spares the process a
    // software OpenGL driver of some 60 MB.
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    // The engine comes from a module loaded after the application object (see
    // platform/qt/browser/EngineModule): what it would have set up as it was loaded before,
    // it finds set here.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The engine's start-up summary and the page's console are for developers, who can
    // turn them back on with QT_LOGGING_RULES; a user's terminal stays quiet.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false\njs=false"));
}

}  // namespace lanpo::desktop
