#include "platform/qt/WebEngineSetup.h"

#include <unistd.h>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtGlobal>

namespace lanpo::qt {

namespace {

QtMessageHandler g_defaultHandler = nullptr;

// Without OpenGL the engine still asks for a context once and says so; that is expected
// here and not worth a line on the user's terminal.
void dropExpectedOpenGlNotes(QtMsgType type, const QMessageLogContext& context,
                             const QString& message) {
    if (message.startsWith(QLatin1String("QXcbIntegration: Cannot create platform OpenGL")) ||
        message.startsWith(QLatin1String("No suitable graphics backend found"))) {
        return;
    }
    g_defaultHandler(type, context, message);
}

}  // namespace

void prepareWebEngine() {
    // One page, one renderer: no spare renderer, audio in the browser process, no
    // background traffic of the engine's own, and Chromium logging only what is fatal.
    QByteArray flags =
        "--renderer-process-limit=1 --disable-gpu "
        "--disable-features=AudioServiceOutOfProcess,SpareRendererForSitePerProcess,Translate "
        "--disable-background-networking --disable-component-update --no-first-run "
        "--log-level=3";
    if (geteuid() == 0) flags += " --no-sandbox";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);

    // Chromium composites the page in software; letting Qt Quick draw in software too, and
    // keeping the X11 OpenGL integration unloaded, spares the process a software OpenGL
    // driver of some 60 MB.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    g_defaultHandler = qInstallMessageHandler(dropExpectedOpenGlNotes);
}

}  // namespace lanpo::qt
