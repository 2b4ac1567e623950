#include "desktop/DesktopIntegration.h"

#include <QWidget>

#include "desktop/BrowserEngineSetup.h"
#include "desktop/EngineProxy.h"
#include "desktop/LogFilter.h"
#include "desktop/SessionBus.h"
#include "desktop/SoundOutputSetup.h"
#include "desktop/TerminationSignals.h"
#include "desktop/mpris/MprisService.h"
#include "platform/ServiceAddress.h"
#include "platform/qt/Conversions.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/windows/SkinnedWindow.h"

namespace lanpo::desktop {

void DesktopIntegration::prepareProcess() {
    settleSessionBus();
    installLogFilter();
    prepareBrowserEngine();
    prepareSoundOutput();
}

DesktopIntegration::DesktopIntegration() : m_instance(sessionRendezvous()) {}

DesktopIntegration::~DesktopIntegration() { detach(); }

std::optional<int> DesktopIntegration::claimSingleInstance(LaunchCommand command) {
    m_ownCommand = command;
    switch (m_instance.start(command)) {
        case SingleInstance::Role::HandedOver:
            return 0;
        case SingleInstance::Role::Unanswered:
            return 1;
        case SingleInstance::Role::First:
        case SingleInstance::Role::Alone:
            break;
    }
    return std::nullopt;
}

void DesktopIntegration::attach(qt::QtPlatform& platform, ProgramOnDesktop program) {
    m_platform = &platform;
    const WindowId player = program.playerWindow;
    m_player = player;
    m_showPlayer = [&platform, player] { platform.requestRaise(player); };
    m_exitAsConfirmed = std::move(program.exitAsConfirmed);
    m_menuItems = std::move(program.menuItems);
    m_name = std::move(program.name);
    m_webHost = std::move(program.webHost);
    // This start's own command first, then those of the starts that came meanwhile.
    if (m_ownCommand != LaunchCommand::Show) run(m_ownCommand);
    m_instance.setRequestHandler([this](LaunchCommand command) { run(command); });
    m_endOnSignals = std::make_unique<TerminationSignals>(std::move(program.endOnRequest));
    // Looked up before the engine is loaded, so that its answer is there for the first page.
    m_engineProxy = std::make_unique<EngineProxy>(
        QUrl(qt::toQString(serviceAddress(qt::toStdString(m_webHost), "/"))));
    // Joining the session bus takes a few milliseconds the splash must not wait for: the
    // media controls come on the first turn of the event loop, or with the player's page if
    // that comes first.
    m_turns = std::make_unique<QObject>();
    QMetaObject::invokeMethod(
        m_turns.get(), [this] { mediaControls(); }, Qt::QueuedConnection);
    // Fed by the player's page only: another browser (the updater's news) plays nothing.
    platform.setViewCreatedHandler([this, &platform, player](QWidget* view) {
        restoreEnvironmentAfterEngineStart();  // a view is made by the started engine
        // Mostly answered by now (it started before the engine was loaded). A PAC file that
        // is slow to come holds the first page no longer than this; the page then follows
        // the proxy from its next request on.
        m_engineProxy->awaitAnswer(std::chrono::seconds(2));
        if (view->window() == platform.window(player)) mediaControls().attachPage(view);
    });
}

// Showing the window is answered at once; a command of the menu runs as if chosen from
// it, once the program's start-up is over.
void DesktopIntegration::run(LaunchCommand command) {
    if (command == LaunchCommand::Show) return m_showPlayer();
    const auto item = m_menuItems.find(command);
    if (item != m_menuItems.end()) m_platform->requestMenuCommand(m_player, item->second);
}

mpris::MprisService& DesktopIntegration::mediaControls() {
    if (!m_mediaControls) {
        m_mediaControls = std::make_unique<mpris::MprisService>(
            m_name, m_webHost,
            mpris::ProgramRequests{.raise = m_showPlayer, .quit = m_exitAsConfirmed});
    }
    return *m_mediaControls;
}

void DesktopIntegration::detach() {
    if (m_platform == nullptr) return;
    m_platform->setViewCreatedHandler({});
    m_instance.setRequestHandler({});
    m_turns.reset();
    m_mediaControls.reset();
    m_endOnSignals.reset();
    m_engineProxy.reset();
    m_platform = nullptr;
}

}  // namespace lanpo::desktop
