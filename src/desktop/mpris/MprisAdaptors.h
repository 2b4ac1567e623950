/*
 * Both adaptors are created as QObject children of one MprisPlayer, so registering that player's
 * object exports their properties and slots together at one path. Properties are evaluated on each
 * bus query rather than cached, and property changes reach the bus separately, through the
 * service's PropertiesChanged signal. The Player adaptor keeps the bus connection to answer
 * OpenUri with an error.
 */
#pragma once
// The two MPRIS2 interfaces of /org/mpris/MediaPlayer2, on the player they belong to. They
// only translate: the player decides.

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

namespace lanpo::desktop::mpris {

class MprisPlayer;

// org.mpris.MediaPlayer2: who the player is. The desktop may show its window and end it.
class RootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(bool Fullscreen READ fullscreen)
    Q_PROPERTY(bool CanSetFullscreen READ canSetFullscreen)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)

public:
    // `identity` is the name the desktop shows for the player.
    RootAdaptor(MprisPlayer* player, QString identity);

    QString identity() const;
    QString desktopEntry() const;
    // Raise and Quit are always offered; the player forwards them to its ProgramRequests, and an
    // unset request does nothing.
    bool canRaise() const { return true; }
    bool canQuit() const { return true; }
    bool hasTrackList() const { return false; }
    bool fullscreen() const { return false; }
    bool canSetFullscreen() const { return false; }
    // Empty lists tell the desktop that nothing can be opened, in line with OpenUri's NotSupported
    // reply.
    QStringList supportedUriSchemes() const { return {}; }
    QStringList supportedMimeTypes() const { return {}; }

public slots:
    void Raise();
    void Quit();

private:
    // Not owned: the player is this adaptor's parent and deletes it.
    MprisPlayer* m_player;
    QString m_identity;
};

// org.mpris.MediaPlayer2.Player: the page's playback.
class PlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)

public:
    // `bus` should be the connection the player's object is registered on; it is kept to send
    // OpenUri's delayed error reply.
    PlayerAdaptor(MprisPlayer* player, QDBusConnection bus);

    QString playbackStatus() const;
    // The page plays at its own rate; the desktop cannot change it.
    double rate() const { return 1.0; }
    // Only 0 has an effect, as a pause; MinimumRate and MaximumRate also read rate(), so the
    // desktop sees the fixed range 1.0 to 1.0.
    void setRate(double rate);
    QVariantMap metadata() const;
    double volume() const;
    void setVolume(double volume);
    // In microseconds, as MPRIS counts positions.
    qlonglong position() const;
    bool canGoNext() const;
    bool canGoPrevious() const;
    bool canPlay() const;
    bool canPause() const;
    bool canSeek() const;
    // Always true, so desktops show the controls and rely on the Can* properties for each action.
    bool canControl() const { return true; }

public slots:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong Offset);
    void SetPosition(const QDBusObjectPath& TrackId, qlonglong Position);
    // The incoming message is taken as the last argument so the slot can answer with an error
    // instead of the default empty reply.
    void OpenUri(const QString& Uri, const QDBusMessage& message);

signals:
    // The argument name is what bus introspection shows for the signal.
    void Seeked(qlonglong Position);

private:
    MprisPlayer* m_player;
    QDBusConnection m_bus;
};

}  // namespace lanpo::desktop::mpris
