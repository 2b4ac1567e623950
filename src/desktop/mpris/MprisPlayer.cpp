/*
 * A page snapshot becomes a PlayerState, which is compared with the previous one so that only
 * changed properties and detected seeks are emitted, and is stamped with the clock time so the
 * position can be moved on between snapshots. Each control builds an optional PageCommand from the
 * current state and passes it to the sink; an empty command or an unset sink sends nothing.
 */
#include "desktop/mpris/MprisPlayer.h"

#include "desktop/mpris/PlayerCommands.h"

namespace lanpo::desktop::mpris {

MprisPlayer::MprisPlayer(Clock clock, ProgramRequests program, QObject* parent)
    : QObject(parent), m_clock(std::move(clock)), m_program(std::move(program)) {
    // Stamped at construction so elapsedMs has a real starting time before the first snapshot
    // arrives.
    m_stateAtMs = m_clock();
}

void MprisPlayer::applySnapshot(const PageSnapshot& snapshot) {
    const qint64 now = m_clock();
    const PlayerState next = playerState(snapshot);
    const QVariantMap changed = changedProperties(m_state, next);
    // isSeek needs the old state and the time since it, so it must run before m_state and
    // m_stateAtMs are replaced below.
    const bool jumped = isSeek(m_state, now - m_stateAtMs, next);
    m_state = next;
    m_stateAtMs = now;
    if (!changed.isEmpty()) emit propertiesChanged(changed);
    // Zero elapsed time: the new state was stamped just now, so its own position is the current
    // one.
    if (jumped) emit seeked(mpris::positionUs(m_state, 0));
}

qint64 MprisPlayer::elapsedMs() const { return m_clock() - m_stateAtMs; }

qint64 MprisPlayer::positionUs() const { return mpris::positionUs(m_state, elapsedMs()); }

void MprisPlayer::send(const std::optional<PageCommand>& command) {
    if (command && m_sink) m_sink(*command);
}

void MprisPlayer::raise() {
    if (m_program.raise) m_program.raise();
}

void MprisPlayer::quit() {
    if (m_program.quit) m_program.quit();
}

void MprisPlayer::playPause() { send(playPauseCommand(m_state)); }
void MprisPlayer::play() { send(playCommand(m_state)); }
void MprisPlayer::pause() { send(pauseCommand(m_state)); }
void MprisPlayer::stop() { send(stopCommand(m_state)); }
void MprisPlayer::next() { send(nextCommand(m_state)); }
void MprisPlayer::previous() { send(previousCommand(m_state)); }

// elapsedMs is passed so the offset is applied to the moved-on position rather than to the
// snapshot's.
void MprisPlayer::seek(qint64 offsetUs) { send(seekCommand(m_state, elapsedMs(), offsetUs)); }

void MprisPlayer::setPosition(const QString& trackId, qint64 positionUs) {
    send(setPositionCommand(m_state, trackId, positionUs));
}

void MprisPlayer::setVolume(double volume) { send(volumeCommand(m_state, volume)); }

}  // namespace lanpo::desktop::mpris
