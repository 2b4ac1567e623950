/*
 * Maps each MPRIS player call to at most one PageCommand, using only the given PlayerState; an
 * empty result means the call does nothing. Seeks turn relative offsets into absolute targets
 * through positionUs, and every position leaves as seconds in SeekTo.
 */
#include "desktop/mpris/PlayerCommands.h"

#include <QtNumeric>
#include <algorithm>
#include <cmath>
#include <limits>

namespace lanpo::desktop::mpris {

namespace {

using Kind = PageCommand::Kind;

// Offsets come from any client on the bus: the sum must not overflow.
qint64 saturatingAdd(qint64 a, qint64 b) {
    qint64 sum = 0;
    // Example: max − 10 plus 20 overflows, so the sum saturates at the max; with b negative it
    // saturates at the min.
    if (!qAddOverflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

PageCommand seekTo(qint64 positionUs) {
    // Microseconds become seconds: 1 500 000 gives 1.5.
    return {.kind = Kind::SeekTo, .value = static_cast<double>(positionUs) / 1e6};
}

}  // namespace

std::optional<PageCommand> playPauseCommand(const PlayerState& state) {
    if (state.status == PlaybackStatus::Playing) return pauseCommand(state);
    return playCommand(state);
}

std::optional<PageCommand> playCommand(const PlayerState& state) {
    if (!state.can.play || state.status == PlaybackStatus::Playing) return std::nullopt;
    return PageCommand{.kind = Kind::Play};
}

std::optional<PageCommand> pauseCommand(const PlayerState& state) {
    if (!state.can.pause || state.status != PlaybackStatus::Playing) return std::nullopt;
    return PageCommand{.kind = Kind::Pause};
}

std::optional<PageCommand> stopCommand(const PlayerState& state) {
    // Stop needs a playing or paused page that can play or pause.
    if (state.status == PlaybackStatus::Stopped || !(state.can.pause || state.can.play)) {
        return std::nullopt;
    }
    return PageCommand{.kind = Kind::Stop};
}

std::optional<PageCommand> nextCommand(const PlayerState& state) {
    if (!state.can.next) return std::nullopt;
    return PageCommand{.kind = Kind::NextTrack};
}

std::optional<PageCommand> previousCommand(const PlayerState& state) {
    if (!state.can.previous) return std::nullopt;
    return PageCommand{.kind = Kind::PreviousTrack};
}

std::optional<PageCommand> seekCommand(const PlayerState& state, qint64 elapsedMs,
                                       qint64 offsetUs) {
    if (!state.can.seek) return std::nullopt;
    // Example: at 5 s, an offset of −8 000 000 µs gives 0 rather than −3 s.
    const qint64 target =
        std::max<qint64>(0, saturatingAdd(positionUs(state, elapsedMs), offsetUs));
    // Past the end is the next track, where there is one.
    if (state.track && state.track->lengthUs && target > *state.track->lengthUs) {
        // If the page handles no next track, the seek past the end does nothing.
        return nextCommand(state);
    }
    return seekTo(target);
}

std::optional<PageCommand> setPositionCommand(const PlayerState& state, const QString& trackId,
                                              qint64 positionUs) {
    // A stale track id, as when the track changed after the client read Metadata, is ignored
    // rather than seeking the new track.
    if (!state.can.seek || !state.track || state.track->id != trackId || positionUs < 0) {
        return std::nullopt;
    }
    if (state.track->lengthUs && positionUs > *state.track->lengthUs) return std::nullopt;
    return seekTo(positionUs);
}

std::optional<PageCommand> volumeCommand(const PlayerState& state, double volume) {
    if (!state.can.volume || std::isnan(volume)) return std::nullopt;
    // Out-of-range volumes are clamped (1.7 gives 1.0), while NaN is ignored.
    return PageCommand{.kind = Kind::SetVolume, .value = std::clamp(volume, 0.0, 1.0)};
}

}  // namespace lanpo::desktop::mpris
