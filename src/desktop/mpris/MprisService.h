#pragma once

#include <QDBusConnection>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "desktop/mpris/MprisPlayer.h"
#include "platform/qt/Pace.h"

class QWidget;

namespace lanpo::desktop::mpris {

class CoalescedChanges;
class MediaLink;

// The desktop's media controls (MPRIS2) for as long as the program runs: the player on the
// session bus as org.mpris.MediaPlayer2.lanpo_musicbox (or, when another instance holds
// that, .instance<pid>), fed by the player page. Without a session bus, or when no name can
// be had, the program runs without them and says why once on stderr. Changes of the player's
// properties reach the bus at the pace of CoalescedChanges.
class MprisService {
public:
    // `identity` is the name the desktop shows for the player; `webHost` is the service's
    // web host, whose site alone the page plays for the desktop on; `program` is what the
    // desktop's Raise and Quit ask of the program.
    MprisService(QString identity, QString webHost, ProgramRequests program);
    ~MprisService();
    MprisService(const MprisService&) = delete;
    MprisService& operator=(const MprisService&) = delete;

    bool isActive() const { return !m_busName.isEmpty(); }
    // Makes the page of the browser view `view` the one the controls act on and report.
    void attachPage(QWidget* view);

private:
    bool connectToBus(const QString& identity);
    void signalChanges(const QVariantMap& changed);

    QDBusConnection m_bus;
    QString m_webHost;
    qt::EventLoopTime m_time;  // the player's positions and the changes' pace
    std::unique_ptr<MprisPlayer> m_player;
    std::unique_ptr<CoalescedChanges> m_changes;
    QString m_busName;
    QPointer<MediaLink> m_bridge;
};

}  // namespace lanpo::desktop::mpris
