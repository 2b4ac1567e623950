#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "desktop/SingleInstance.h"
#include "platform/Types.h"

namespace lanpo::qt {
class QtPlatform;
}  // namespace lanpo::qt

namespace lanpo::desktop {

class EngineProxy;
class TerminationSignals;
namespace mpris {
class MprisService;
}  // namespace mpris

// What the desktop needs to know of the program.
struct ProgramOnDesktop {
    // The name the desktop's media controls show for the player.
    QString name;
    // The window whose page plays the music: a second start and the media controls show it.
    WindowId playerWindow = WindowId::Main;
    // The service's web host (it may carry a port): only pages of its site feed the media
    // controls.
    QString webHost;
    // Ends the program as if the user had asked; the system's termination signals call it.
    std::function<void()> endOnRequest;
    // Ends the program as its confirmed exit does; the media controls' Quit calls it.
    std::function<void()> exitAsConfirmed;
    // The items of the player window's menu that the desktop entry's actions choose
    // (showing the window is asked of the window itself).
    std::map<LaunchCommand, std::string> menuItems;
};

// The program's place on the desktop beyond its windows: one client per user and display,
// the end on the system's termination signals, the desktop's proxy settings for the browser
// engine, and the desktop's media controls. main()
// makes one right after the application object and keeps it for the whole run.
class DesktopIntegration {
public:
    // Before the application object exists: the session bus chosen, the log filtered, and the
    // browser engine's process-wide settings made.
    static void prepareProcess();

    DesktopIntegration();
    ~DesktopIntegration();
    DesktopIntegration(const DesktopIntegration&) = delete;
    DesktopIntegration& operator=(const DesktopIntegration&) = delete;

    // Takes the user's rendezvous on this display, or hands `command` over to the client
    // already running there. The exit code this process ends with when it must not go on:
    // the running client has taken the command, or it does not answer. A client that goes
    // on runs the command itself once attached.
    std::optional<int> claimSingleInstance(LaunchCommand command);

    // Joins the desktop to the running program on `platform`, which outlives the
    // attachment.
    void attach(qt::QtPlatform& platform, ProgramOnDesktop program);
    // Lets go of the platform once its windows are gone: the media controls leave the bus.
    void detach();

private:
    mpris::MprisService& mediaControls();
    void run(LaunchCommand command);

    SingleInstance m_instance;
    qt::QtPlatform* m_platform = nullptr;
    std::unique_ptr<TerminationSignals> m_endOnSignals;
    std::unique_ptr<EngineProxy> m_engineProxy;
    std::unique_ptr<mpris::MprisService> m_mediaControls;
    QString m_name;
    QString m_webHost;
    std::function<void()> m_showPlayer;
    std::function<void()> m_exitAsConfirmed;
    WindowId m_player = WindowId::Main;
    std::map<LaunchCommand, std::string> m_menuItems;
    LaunchCommand m_ownCommand = LaunchCommand::Show;
    // The context of the media controls' turn: it goes with the attachment.
    std::unique_ptr<QObject> m_turns;
};

}  // namespace lanpo::desktop
