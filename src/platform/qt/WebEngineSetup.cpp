#include "platform/qt/WebEngineSetup.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <unistd.h>

namespace lanpo::qt {

void prepareWebEngine() {
    QByteArray flags =
        "--renderer-process-limit=1 --disable-gpu --disable-features=Translate "
        "--disable-background-networking --disable-component-update --no-first-run";
    if (geteuid() == 0) flags += " --no-sandbox";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

}  // namespace lanpo::qt
