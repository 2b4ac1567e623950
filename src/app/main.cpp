// The client's executable: sets up the process, Qt, the platform and the desktop, then hands
// over to the program's entry routine.

#include <QApplication>
#include <QMetaObject>
#include <memory>

#include "BuildConfig.h"
#include "desktop/DesktopIntegration.h"
#include "platform/qt/Conversions.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/accessibility/Accessibility.h"
#include "platform/qt/download/ModuleDownloadService.h"
#include "platform/qt/images/PicturePrefetch.h"
#include "platform/qt/modules/ProgramModule.h"
#include "shell/EventBindings.h"
#include "shell/Program.h"
#include "ui/BrowserTexts.h"
#include "ui/Definitions.h"
#include "ui/ProgramTitle.h"

namespace {

// The download component reports on its own threads; its reports run on the
// user-interface thread. It is loaded at the updater's first download.
std::unique_ptr<lanpo::DownloadService> downloadService() {
    return std::make_unique<lanpo::qt::download::ModuleDownloadService>(
        [](std::function<void()> report) {
            QMetaObject::invokeMethod(qApp, std::move(report), Qt::QueuedConnection);
        });
}

}  // namespace

int main(int argc, char** argv) {
    using namespace lanpo;
    desktop::DesktopIntegration::prepareProcess();
    qt::accessibility::installAccessibility();
    QApplication app(argc, argv);
    // The program first shows its main window's and the splash's pictures: they are decoded
    // meanwhile, on a thread of their own.
    qt::images::PicturePrefetch firstPictures(ui::definition, {WindowId::Main, WindowId::Splash});
    // Closing the last window must not end the program: MainWindow decides that.
    QApplication::setQuitOnLastWindowClosed(false);
    // One client per user and display: a second start shows the running client's window and
    // ends before it builds anything of its own.
    desktop::DesktopIntegration desktop;
    if (const std::optional<int> exitCode = desktop.claimSingleInstance()) return *exitCode;
    // The modules are loaded later, at their first use, but from the files there now.
    qt::modules::holdModuleFiles();

    qt::QtPlatform platform(downloadService(), {
                                                   .definitions = ui::definition,
                                                   .webHost = qt::toQString(build::kWebHost),
                                                   .browserTexts = ui::browserTexts(),
                                                   .downloadNotesWindow = WindowId::Main,
                                               });
    installPlatform(&platform);
    shell::bindWindowEvents();
    desktop.attach(platform, {
                                 .name = qt::toQString(ui::kProgramTitle),
                                 .playerWindow = WindowId::Main,
                                 .webHost = qt::toQString(build::kWebHost),
                                 .endOnRequest = &shell::endOnRequest,
                             });

    shell::runProgram();
    platform.shutdown();
    desktop.detach();
    return platform.exitCode();
}
