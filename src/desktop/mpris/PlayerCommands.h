#pragma once
// What each of the desktop's player commands asks of the page, given the player's state: the
// MPRIS2 rules (no effect where the matching Can* property is false, seeks kept within the
// track, SetPosition only for the current track) as pure functions. No command: nothing to do.

#include <QString>
#include <QtGlobal>
#include <optional>

#include "desktop/mpris/MprisState.h"
#include "desktop/mpris/PageCommand.h"

namespace lanpo::desktop::mpris {

std::optional<PageCommand> playPauseCommand(const PlayerState& state);
std::optional<PageCommand> playCommand(const PlayerState& state);
std::optional<PageCommand> pauseCommand(const PlayerState& state);
std::optional<PageCommand> stopCommand(const PlayerState& state);
std::optional<PageCommand> nextCommand(const PlayerState& state);
std::optional<PageCommand> previousCommand(const PlayerState& state);
// Seek(offset), `elapsedMs` after the page reported `state`.
std::optional<PageCommand> seekCommand(const PlayerState& state, qint64 elapsedMs, qint64 offsetUs);
// SetPosition(trackId, position).
std::optional<PageCommand> setPositionCommand(const PlayerState& state, const QString& trackId,
                                              qint64 positionUs);
std::optional<PageCommand> volumeCommand(const PlayerState& state, double volume);

}  // namespace lanpo::desktop::mpris
