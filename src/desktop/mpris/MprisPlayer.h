#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>
#include <functional>
#include <optional>

#include "desktop/mpris/MprisState.h"
#include "desktop/mpris/PageCommand.h"
#include "desktop/mpris/PageSnapshot.h"

namespace lanpo::desktop::mpris {

// What the desktop may ask of the program beyond its page: to show the main window as the
// tray menu's "打开音乐盒" does, and to end as the confirmed "退出系统" does.
struct ProgramRequests {
    std::function<void()> raise;
    std::function<void()> quit;
};

// The player the desktop's media controls see: the page's latest state and the commands
// that go back to the page. The D-Bus adaptors are its children and call it; it tells them
// what changed.
class MprisPlayer : public QObject {
    Q_OBJECT

public:
    // Milliseconds of a steady clock: positions move on with it while the page plays.
    using Clock = std::function<qint64()>;
    using CommandSink = std::function<void(const PageCommand&)>;

    MprisPlayer(Clock clock, ProgramRequests program, QObject* parent = nullptr);

    // Where commands for the page go; without a page they go nowhere.
    void setCommandSink(CommandSink sink) { m_sink = std::move(sink); }
    void applySnapshot(const PageSnapshot& snapshot);

    const PlayerState& state() const { return m_state; }
    qint64 positionUs() const;

    void raise();
    void quit();
    void playPause();
    void play();
    void pause();
    void stop();
    void next();
    void previous();
    void seek(qint64 offsetUs);
    void setPosition(const QString& trackId, qint64 positionUs);
    void setVolume(double volume);

signals:
    // The player interface's properties that changed, with their new values.
    void propertiesChanged(const QVariantMap& changed);
    void seeked(qint64 positionUs);

private:
    qint64 elapsedMs() const;
    void send(const std::optional<PageCommand>& command);

    Clock m_clock;
    ProgramRequests m_program;
    CommandSink m_sink;
    PlayerState m_state;
    qint64 m_stateAtMs = 0;
};

}  // namespace lanpo::desktop::mpris
