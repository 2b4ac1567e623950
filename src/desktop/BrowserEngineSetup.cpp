#include "desktop/BrowserEngineSetup.h"

#include <QCoreApplication>
#include <QString>
#include <QVersionNumber>
#include <QtGlobal>
#include <optional>
#include <utility>
#include <vector>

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
    // Chromium logs only what is fatal.
    "--log-level=3",
};
// Chromium's own switches against a browser's background traffic (--disable-background-
// networking, --disable-component-update, --no-first-run) are not the engine's: neither Qt
// WebEngine 6.4 nor 6.8 has those services or knows the switches, and ignores them.
// Tried and left out, first by the tree's private memory (USS; as it was then: 41.6 MiB):
// - --single-process: 32.2 MiB (-9 MiB), but a fault of the page would end the whole
//   program, and the engine supports it for debugging only;
// - --no-zygote (root only, where there is no sandbox): 41.5 MiB, no gain; by pages counted
//   once 192 -> 183 MiB, but only for a program run as root, which users' are not;
// - --js-flags=--lite-mode: 40.6 MiB, within the spread of runs, for a slower page;
// - --disable-features=BackForwardCache with --process-per-site: 51.4 MiB, no gain;
// - NetworkServiceInProcess: the network service already runs in the browser process.
// Then by the tree's pages counted once (its PSS alone on the machine; 192 MiB as it was,
// against a bare QWebEngineView on the same page with the flags above: 188 MiB), each within
// the spread of runs: --disable-extensions, --disable-site-isolation-trials,
// --enable-low-end-device-mode, --num-raster-threads=1, and --js-flags=--jitless (-2 MiB,
// for a page whose scripts all run interpreted).
// Tried against the long session's growth and left out (own memory of the tree, which grew
// by about 1 MiB a minute, all of it in the renderer's Blink heap, without them):
// - --js-flags=--optimize-for-size: +6.0 MiB in the first 6 min, as without it;
// - --js-flags=--max-semi-space-size=1: +2.8 MiB in 4 min, as without it;
// - --js-flags with --initial-old-space-size=4 and --incremental-marking-soft-trigger=20:
//   no full collection in 3 min, the same growth (Blink's allocations do not start one);
// - the engine's moderate memory-pressure signal (chrome://memory-pressure-moderate/ loaded in
//   a hidden page): the engine loads it as a page, in a second renderer (+12 MiB), and
//   collects nothing;
// - malloc_trim in the client's process: its heap stays flat over the session, nothing to give.
// Tried beside --gc-global against what still grows (the renderer's anonymous memory, +5 to
// +6 MiB in its first 10 min: the pages Blink's heap keeps of the garbage made between two full
// collections, which come every five minutes or so; V8's own heap stays at 2-3.5 MiB), own
// memory of the tree after 10 min / after 1 min, one run each, 1.11 and 1.10 without them:
// - --js-flags=--max-semi-space-size=1: 1.10;
// - --js-flags=--compact-on-every-full-gc: 1.12;
// - --js-flags=--optimize-for-size: 1.08, and over an hour's first 15 min 1.11, as without it.

}  // namespace

QByteArray scriptEngineFlags(QVersionNumber engine) {
    // Every collection of the script engine's young generation is a full one, which also
    // collects Blink's heap. A playing page makes garbage there (text, style and layout objects
    // at each tick of its progress display) but hardly any script memory: the engine collects
    // the young generation every two or three minutes, and starts a full collection, the only
    // kind that frees Blink's objects, once its own heap has grown by some megabytes, so
    // Blink's pages piled up for twenty minutes and more (bench/footprint/session_memory.py).
    // Own memory of the tree after 10 min / after 1 min: 1.14 -> 1.07 (12 min: 1.05), all of
    // the rest the renderer's; each full collection of the page takes some 10 ms, and make
    // bench's memory and processor figures stay within the spread of runs (own memory 48.2 ->
    // 49.2 MiB, processor shown 4.7 -> 5.4 %, minimised 2.4 -> 1.8 %). A page that made much
    // script garbage would pay a full collection where a young one did.
    // The engine also collects the young generation in an idle task once it is some part full
    // (80 % unless told). At 10 % the page's full collections come every 30 to 60 s instead
    // of every five minutes or so (read through the DevTools protocol), so that Blink's heap
    // keeps the garbage of a minute at most. Unreclaimable memory of the tree after 60 min /
    // after 1 min, both hours side by side: 1.128 -> 1.052 (59.1 -> 56.7 MiB at 60 min).
    // Qt WebEngine 6.8's script engine (V8 12) calls that idle task's trigger
    // minor-gc-task-trigger, and rejects 6.4's name (V8 10), which would leave the page's
    // collections as they were and write an error on every start.
    // The quotes keep both flags one value: the engine splits its variable at spaces.
    const char* trigger = engine >= QVersionNumber(6, 8) ? "--minor-gc-task-trigger=10"
                                                         : "--scavenge-task-trigger=10";
    return "--js-flags=\"--gc-global " + QByteArray(trigger) + '"';
}

namespace {

// The variables set for the engine alone, each with its value before (none: unset). The
// programs the client starts (the desktop's opener, the default browser, the installer)
// inherit its environment, and must not get them: a browser on Qt WebEngine would run with
// the client's flags and from its helper, and any Qt program without OpenGL.
std::vector<std::pair<const char*, std::optional<QByteArray>>>& engineVariables() {
    static std::vector<std::pair<const char*, std::optional<QByteArray>>> variables;
    return variables;
}

void setForEngine(const char* name, const QByteArray& value) {
    std::optional<QByteArray> before;
    if (qEnvironmentVariableIsSet(name)) before = qgetenv(name);
    engineVariables().emplace_back(name, std::move(before));
    qputenv(name, value);
}

}  // namespace

void restoreEnvironmentAfterEngineStart() {
    for (const auto& [name, before] : engineVariables()) {
        if (before) {
            qputenv(name, *before);
        } else {
            qunsetenv(name);
        }
    }
    engineVariables().clear();
}

void prepareBrowserEngine() {
    QByteArray flags;
    for (const char* flag : kEngineFlags) flags += QByteArray(flag) + ' ';
    // Debian builds Qt WebEngine against the very Qt release it runs with (its private
    // interfaces tie them), so Qt's own version, known before the engine is loaded, is the
    // engine's; a client built with 6.4 and run where 6.8 is installed gets 6.8's flags.
    flags += scriptEngineFlags(QVersionNumber::fromString(QString::fromLatin1(qVersion()))) + ' ';
    // The engine refuses to run as root with its sandbox.
    if (qt::os::runsAsRoot()) flags += "--no-sandbox";
    setForEngine("QTWEBENGINE_CHROMIUM_FLAGS", flags);

    // Chromium composites the page in software (and Qt Quick draws it in software, set by the
    // engine's module); keeping the X11 OpenGL integration unloaded spares the process a
    // software OpenGL driver of some 60 MB.
    setForEngine("QT_XCB_GL_INTEGRATION", "none");
    // Screen readers: on Linux the engine builds the page's accessibility tree only when
    // told it may; it then does so only while an assistive technology is listening (Qt's
    // accessibility is active), so a session without one pays nothing.
    qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    // The engine comes from a module loaded after the application object (see
    // platform/qt/modules/ProgramModule): what it would have set up as it was loaded before,
    // it finds set here.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

}  // namespace lanpo::desktop
