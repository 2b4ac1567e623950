// The client's executable: sets up Qt and the platform, then hands over to the program's
// entry routine.

#include <QApplication>
#include <QMetaObject>
#include <memory>

#include "BuildConfig.h"
#include "platform/download/CurlDownloadService.h"
#include "platform/qt/Conversions.h"
#include "platform/qt/ExpectedNotes.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/TerminationSignals.h"
#include "platform/qt/WebEngineSetup.h"
#include "shell/EventBindings.h"
#include "shell/Program.h"

int main(int argc, char** argv) {
    lanpo::qt::dropExpectedNotes();
    lanpo::qt::prepareWebEngine();
    QApplication app(argc, argv);
    // Closing the last window must not end the program: MainWindow decides that.
    QApplication::setQuitOnLastWindowClosed(false);

    auto downloads = std::make_unique<lanpo::CurlDownloadService>([](std::function<void()> report) {
        QMetaObject::invokeMethod(qApp, std::move(report), Qt::QueuedConnection);
    });
    lanpo::qt::QtPlatform platform(std::move(downloads),
                                   lanpo::qt::toQString(lanpo::build::kWebHost));
    lanpo::installPlatform(&platform);
    lanpo::bindWindowEvents();
    const lanpo::qt::TerminationSignals endOnSignals(&lanpo::endOnRequest);

    lanpo::runProgram();
    platform.shutdown();
    return platform.exitCode();
}
