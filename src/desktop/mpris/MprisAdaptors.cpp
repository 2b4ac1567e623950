/*
 * Each property getter reads the player's current state when the bus asks for it, and each D-Bus
 * method slot hands straight to the player, which turns the request into a page command or a
 * program request. The Player adaptor also relays the player's seeks as the Seeked signal and
 * answers OpenUri itself.
 */
#include "desktop/mpris/MprisAdaptors.h"

#include "desktop/mpris/MprisPlayer.h"

namespace lanpo::desktop::mpris {

RootAdaptor::RootAdaptor(MprisPlayer* player, QString identity)
    : QDBusAbstractAdaptor(player), m_player(player), m_identity(std::move(identity)) {}

QString RootAdaptor::identity() const { return m_identity; }

// The installed desktop entry (src/assets/linux/lanpo-musicbox.desktop), without ".desktop".
QString RootAdaptor::desktopEntry() const { return QStringLiteral("lanpo-musicbox"); }

void RootAdaptor::Raise() { m_player->raise(); }

void RootAdaptor::Quit() { m_player->quit(); }

PlayerAdaptor::PlayerAdaptor(MprisPlayer* player, QDBusConnection bus)
    : QDBusAbstractAdaptor(player), m_player(player), m_bus(std::move(bus)) {
    // A signal-to-signal connection, so each jump the player detects goes out on the bus as Seeked
    // with its position in microseconds.
    connect(player, &MprisPlayer::seeked, this, &PlayerAdaptor::Seeked);
}

QString PlayerAdaptor::playbackStatus() const { return statusName(m_player->state().status); }

// A rate of 0 is a pause; the others cannot be had.
void PlayerAdaptor::setRate(double rate) {
    // Any other rate is ignored without an error reply, and Rate still reads 1.0 afterwards.
    if (rate == 0.0) m_player->pause();
}

QVariantMap PlayerAdaptor::metadata() const { return metadataMap(m_player->state().track); }
double PlayerAdaptor::volume() const { return m_player->state().volume; }
void PlayerAdaptor::setVolume(double volume) { m_player->setVolume(volume); }
// Computed when asked, from the last snapshot moved on by the time elapsed since it, not read from
// a stored value.
qlonglong PlayerAdaptor::position() const { return m_player->positionUs(); }
bool PlayerAdaptor::canGoNext() const { return m_player->state().can.next; }
bool PlayerAdaptor::canGoPrevious() const { return m_player->state().can.previous; }
bool PlayerAdaptor::canPlay() const { return m_player->state().can.play; }
bool PlayerAdaptor::canPause() const { return m_player->state().can.pause; }
bool PlayerAdaptor::canSeek() const { return m_player->state().can.seek; }

void PlayerAdaptor::Next() { m_player->next(); }
void PlayerAdaptor::Previous() { m_player->previous(); }
void PlayerAdaptor::Pause() { m_player->pause(); }
void PlayerAdaptor::PlayPause() { m_player->playPause(); }
void PlayerAdaptor::Stop() { m_player->stop(); }
void PlayerAdaptor::Play() { m_player->play(); }
void PlayerAdaptor::Seek(qlonglong Offset) { m_player->seek(Offset); }

void PlayerAdaptor::SetPosition(const QDBusObjectPath& TrackId, qlonglong Position) {
    // The object path is passed on as a plain string; the player's command builder decides what to
    // do with it.
    m_player->setPosition(TrackId.path(), Position);
}

// The page is the service's player; it opens nothing else.
void PlayerAdaptor::OpenUri(const QString& /*Uri*/, const QDBusMessage& message) {
    // Marking the reply as delayed stops the adaptor from sending its own empty reply on return,
    // so the caller receives only the NotSupported error sent here.
    message.setDelayedReply(true);
    m_bus.send(message.createErrorReply(QDBusError::NotSupported,
                                        QStringLiteral("this player opens no addresses")));
}

}  // namespace lanpo::desktop::mpris
