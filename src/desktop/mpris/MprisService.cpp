#include "desktop/mpris/MprisService.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>

#include "desktop/mpris/CoalescedChanges.h"
#include "desktop/mpris/MediaLink.h"
#include "desktop/mpris/MprisAdaptors.h"
#include "desktop/mpris/MprisPlayer.h"
#include "platform/qt/Diagnostics.h"
#include "platform/qt/modules/ProgramModule.h"

namespace lanpo::desktop::mpris {

namespace {

const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kBusName = QStringLiteral("org.mpris.MediaPlayer2.lanpo_musicbox");

void sayWhyOff(const QString& why) {
    qt::printNote(why + QStringLiteral("; desktop media controls are off"));
}

// Asked for a session bus it cannot find, the bus library starts one of its own (through
// dbus-launch) that would outlive the program and serve nobody: only a bus named in the
// environment, or the user's bus at its usual place, is used.
bool sessionBusNamed() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

}  // namespace

MprisService::MprisService(QString identity, QString webHost, ProgramRequests program)
    : m_bus(QStringLiteral("lanpo-no-bus")), m_webHost(std::move(webHost)) {
    m_player = std::make_unique<MprisPlayer>(m_time.clock(), std::move(program));
    if (!connectToBus(identity)) return;

    m_changes = std::make_unique<CoalescedChanges>(
        m_time.clock(), m_time.wakeUp(),
        [this](const QVariantMap& changed) { signalChanges(changed); });
    m_time.onWake([this] { m_changes->wake(); });
    QObject::connect(m_player.get(), &MprisPlayer::propertiesChanged, m_player.get(),
                     [this](const QVariantMap& changed) { m_changes->add(changed); });
}

void MprisService::signalChanges(const QVariantMap& changed) {
    QDBusMessage signal =
        QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
    m_bus.send(signal);
}

bool MprisService::connectToBus(const QString& identity) {
    if (!sessionBusNamed()) {
        sayWhyOff(QStringLiteral("no session bus (DBUS_SESSION_BUS_ADDRESS is not set)"));
        return false;
    }
    m_bus = QDBusConnection::sessionBus();
    if (!m_bus.isConnected()) {
        sayWhyOff(
            QStringLiteral("cannot reach the session bus (%1)").arg(m_bus.lastError().message()));
        return false;
    }
    new RootAdaptor(m_player.get(), identity);
    new PlayerAdaptor(m_player.get(), m_bus);
    if (!m_bus.registerObject(kObjectPath, m_player.get())) {
        sayWhyOff(QStringLiteral("%1 is taken on the session bus").arg(kObjectPath));
        return false;
    }
    const QString instanceName = kBusName + QStringLiteral(".instance") +
                                 QString::number(QCoreApplication::applicationPid());
    for (const QString& name : {kBusName, instanceName}) {
        if (m_bus.registerService(name)) {
            m_busName = name;
            return true;
        }
    }
    const QString error = m_bus.lastError().message();
    m_bus.unregisterObject(kObjectPath);
    sayWhyOff(QStringLiteral("cannot own %1 on the session bus%2")
                  .arg(kBusName, error.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(error)));
    return false;
}

MprisService::~MprisService() {
    if (!isActive()) return;
    m_bus.unregisterService(m_busName);
    m_bus.unregisterObject(kObjectPath);
}

void MprisService::attachPage(QWidget* view) {
    if (!isActive()) return;
    // The bridge to the page needs the browser engine: its module (loaded by then, as it
    // made the view) makes it.
    const auto link = reinterpret_cast<MediaLinkEntry>(
        qt::modules::moduleEntry(qt::modules::kBrowserModule, kMediaLinkEntry));
    MediaLink* bridge = link != nullptr ? link(view, m_webHost) : nullptr;
    if (bridge == nullptr) return;
    // The page before goes on playing unwatched; only one page is the player.
    if (m_bridge) m_bridge->setSnapshotHandler({});
    m_bridge = bridge;
    MprisPlayer* player = m_player.get();
    m_bridge->setSnapshotHandler([player](const PageSnapshot& s) { player->applySnapshot(s); });
    player->setCommandSink([bridge = m_bridge](const PageCommand& command) {
        if (bridge) bridge->send(command);
    });
    // The page gone (and no other attached since), nothing plays.
    QObject::connect(m_bridge, &QObject::destroyed, player, [this] {
        if (!m_bridge) m_player->applySnapshot(PageSnapshot{});
    });
}

}  // namespace lanpo::desktop::mpris
