// The client's executable: sets up the process, Qt, the platform and the desktop, then hands
// over to the program's entry routine.

#include <QApplication>
#include <QMetaObject>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BuildConfig.h"
#include "ProgramIdentity.h"
#include "desktop/CommandLine.h"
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
#include "ui/MainWindowNames.h"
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

// The desktop entry's commands, each with the caption of the command menu's item it runs.
std::map<lanpo::desktop::LaunchCommand, std::string> launchItems() {
    using lanpo::desktop::LaunchCommand;
    namespace main_window = lanpo::ui::main_window;
    return {
        {LaunchCommand::Show, std::string(main_window::kOpenItem)},
        {LaunchCommand::Update, std::string(main_window::kUpdateItem)},
        {LaunchCommand::About, std::string(main_window::kAboutItem)},
        {LaunchCommand::Exit, std::string(main_window::kExitItem)},
    };
}

lanpo::desktop::CommandLine readCommandLine(int argc, char** argv) {
    using namespace lanpo;
    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    return desktop::parseCommandLine(arguments, {.command = build::kPackageName,
                                                 .title = ui::kProgramTitle,
                                                 .version = build::kVersion,
                                                 .captions = launchItems()});
}

}  // namespace

int main(int argc, char** argv) {
    using namespace lanpo;
    // Help, the version and refused arguments are answered before anything starts.
    const desktop::CommandLine commandLine = readCommandLine(argc, argv);
    if (commandLine.kind != desktop::CommandLine::Kind::Run) {
        const bool refused = commandLine.kind == desktop::CommandLine::Kind::Refused;
        std::fputs(commandLine.text.c_str(), refused ? stderr : stdout);
        return commandLine.exitCode;
    }
    desktop::DesktopIntegration::prepareProcess();
    qt::accessibility::installAccessibility();
    // Qt reads none of the arguments: the program's own were read above, and Qt's settings
    // come from its environment variables (QT_QPA_PLATFORM ...).
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // The program first shows its main window's and the splash's pictures: they are decoded
    // meanwhile, on a thread of their own.
    qt::images::PicturePrefetch firstPictures(ui::definition, {WindowId::Main, WindowId::Splash});
    // Closing the last window must not end the program: MainWindow decides that.
    QApplication::setQuitOnLastWindowClosed(false);
    // One client per user and display: a second start hands its command (by default: show
    // the window) to the running client and ends before it builds anything of its own.
    desktop::DesktopIntegration desktop;
    if (const std::optional<int> exitCode = desktop.claimSingleInstance(commandLine.command)) {
        return *exitCode;
    }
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
                                 .exitAsConfirmed = &shell::exitAsConfirmed,
                                 .menuItems = launchItems(),
                             });

    shell::runProgram();
    platform.shutdown();
    desktop.detach();
    return platform.exitCode();
}
