#include "desktop/BrowserEngineSetup.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QtGlobal>

#include "platform/qt/os/CurrentUser.h"

namespace lanpo::desktop {

namespace {

// The engine's command line, one flag (or one group of features) a line, each with why.
// Effects are those of make bench (bench/footprint): the private memory (USS) of the whole
// process tree with the player page playing, which other programs do not blur as they do PSS.
constexpr const char* kEngineFlags[] = {
    // One page, one renderer.
    "--renderer-process-limit=1",
    // The page is drawn in software: no GPU process.
    "--disable-gpu",
    // No spare renderer; audio in the browser process; no translation offers. The engine's
    // own media-key player stays off: the client publishes the page's media controls itself,
    // and the desktop should see one player, not two.
    "--disable-features=AudioServiceOutOfProcess,SpareRendererForSitePerProcess,Translate,"
    "HardwareMediaKeyHandling",
    // No background traffic of the engine's own.
    "--disable-background-networking",
    "--disable-component-update",
    "--no-first-run",
    // Chromium logs only what is fatal.
    "--log-level=3",
};
// Tried and left out (USS of the tree as it is: 41.6 MiB; PSS 120 MiB against Chromium --app's
// 344 MiB and a WebKitGTK view's 260 MiB in the same run, so both targets already hold):
// - --single-process: 32.2 MiB (-9 MiB), but a fault of the page would end the whole
//   program, and the engine supports it for debugging only;
// - --no-zygote (root only, where there is no sandbox): 41.5 MiB, no gain;
// - --js-flags=--lite-mode: 40.6 MiB, within the spread of runs, for a slower page;
// - --disable-features=BackForwardCache with --process-per-site: 51.4 MiB, no gain;
// - NetworkServiceInProcess: the network service already runs in the browser process.

}  // namespace

void prepareBrowserEngine() {
    QByteArray flags;
    for (const char* flag : kEngineFlags) flags += QByteArray(flag) + ' ';
    // The engine refuses to run as root with its sandbox.
    if (qt::os::runsAsRoot()) flags += "--no-sandbox";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);

    // Chromium composites the page in software (and Qt Quick draws it in software, set by the
    // engine's module); keeping the X11 OpenGL integration unloaded spares the process a
    // software OpenGL driver of some 60 MB.
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    // Screen readers: on Linux the engine builds the page's accessibility tree only when
    // told it may; it then does so only while an assistive technology is listening (Qt's
    // accessibility is active), so a session without one pays nothing.
    qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    // The engine comes from a module loaded after the application object (see
    // platform/qt/modules/ProgramModule): what it would have set up as it was loaded before,
    // it finds set here.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The engine's start-up summary and the page's console are for developers, who can
    // turn them back on with QT_LOGGING_RULES; a user's terminal stays quiet.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false\njs=false"));
}

}  // namespace lanpo::desktop
