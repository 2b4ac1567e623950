// The client's executable: sets up Qt and the platform, then hands over to the program's
// entry routine.

#include <QApplication>
#include <QMetaObject>
#include <QWebEngineView>
#include <memory>

#include "BuildConfig.h"
#include "platform/download/CurlDownloadService.h"
#include "platform/qt/BrowserControl.h"
#include "platform/qt/Conversions.h"
#include "platform/qt/ExpectedNotes.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/SingleInstance.h"
#include "platform/qt/SkinnedWindow.h"
#include "platform/qt/TerminationSignals.h"
#include "platform/qt/WebEngineSetup.h"
#include "platform/qt/browser/BrowserProfile.h"
#include "platform/qt/mpris/MprisService.h"
#include "platform/qt/os/SessionBus.h"
#include "shell/EventBindings.h"
#include "shell/Program.h"

int main(int argc, char** argv) {
    lanpo::qt::settleSessionBus();
    lanpo::qt::dropExpectedNotes();
    lanpo::qt::prepareWebEngine();
    QApplication app(argc, argv);
    // Closing the last window must not end the program: MainWindow decides that.
    QApplication::setQuitOnLastWindowClosed(false);
    // One client per user and display: a second start shows the running client's window and
    // ends before it builds anything of its own.
    using Role = lanpo::qt::SingleInstance::Role;
    lanpo::qt::SingleInstance instance(lanpo::qt::sessionRendezvous());
    const Role role = instance.start();
    if (role == Role::HandedOver) return 0;
    if (role == Role::Unanswered) return 1;

    // The browsers' profile outlives the platform's windows and their pages.
    const lanpo::qt::BrowserProfile browserProfile;
    auto downloads = std::make_unique<lanpo::CurlDownloadService>([](std::function<void()> report) {
        QMetaObject::invokeMethod(qApp, std::move(report), Qt::QueuedConnection);
    });
    lanpo::qt::QtPlatform platform(std::move(downloads),
                                   lanpo::qt::toQString(lanpo::build::kWebHost));
    lanpo::installPlatform(&platform);
    // A second start and the desktop's media controls both ask to see the main window.
    const auto showMainWindow = [&platform] { platform.requestRaise(lanpo::WindowId::Main); };
    instance.setRaiseHandler(showMainWindow);
    lanpo::bindWindowEvents();
    const lanpo::qt::TerminationSignals endOnSignals(&lanpo::endOnRequest);
    // The desktop's media controls, fed by the main window's page (the updater's browser
    // shows news, not the player).
    lanpo::qt::mpris::MprisService mediaControls(showMainWindow);
    lanpo::qt::BrowserControl::setViewCreatedHandler([&](QWebEngineView* view) {
        if (view->window() == platform.window(lanpo::WindowId::Main)) {
            mediaControls.attachPage(view->page());
        }
    });

    lanpo::runProgram();
    platform.shutdown();
    lanpo::qt::BrowserControl::setViewCreatedHandler({});
    return platform.exitCode();
}
