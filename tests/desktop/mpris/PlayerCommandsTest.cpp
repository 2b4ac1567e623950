// What each of the desktop's player commands asks of the page, in each state of the player:
// nothing where the matching capability is missing or the command would change nothing,
// seeks kept within the track, SetPosition only for the current track.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "desktop/mpris/PlayerCommands.h"

namespace lanpo::desktop::mpris {
namespace {

using Kind = PageCommand::Kind;
// Every capability is set here; cases pass narrower sets to show that one missing flag stops a
// command.
constexpr Capabilities kAll{
    .play = true, .pause = true, .seek = true, .next = true, .previous = true, .volume = true};
// The id of the track in every state player() builds; setPositionCommand compares its argument
// against it.
const QString kTrackId = QStringLiteral("/org/lanpo/musicbox/track/t0123456789abcdef");

// 3 s into a 24 s track.
PlayerState player(PlaybackStatus status, Capabilities can = kAll) {
    // lengthUs is in microseconds (24'000'000 = 24 s) while positionS is in seconds, so the seek
    // cases below mix the two units.
    return {.status = status,
            .track = Track{.id = kTrackId, .lengthUs = 24'000'000},
            .can = can,
            .positionS = 3.0};
}

using Command = std::function<std::optional<PageCommand>(const PlayerState&)>;

struct CommandCase {
    const char* name;
    PlayerState state;
    Command command;
    std::optional<PageCommand> expected;
};

// Failures name the case, not its bytes.
void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

class PlayerCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(PlayerCommandTest, AsksThePageForWhatTheCommandMeans) {
    // std::nullopt as expected means the page is asked for nothing.
    EXPECT_EQ(GetParam().command(GetParam().state), GetParam().expected);
}

// value defaults to 0 for commands such as Play or NextTrack that carry none.
PageCommand of(Kind kind, double value = 0) { return {.kind = kind, .value = value}; }

Command seekBy(qint64 offsetUs, qint64 elapsedMs = 0) {
    // elapsedMs is the time since the report. offsetUs is in microseconds, as the desktop sends
    // it.
    return [=](const PlayerState& s) { return seekCommand(s, elapsedMs, offsetUs); };
}

Command setPosition(const QString& trackId, qint64 positionUs) {
    return [=](const PlayerState& s) { return setPositionCommand(s, trackId, positionUs); };
}

Command volume(double value) {
    return [=](const PlayerState& s) { return volumeCommand(s, value); };
}

constexpr auto kPlaying = PlaybackStatus::Playing;
constexpr auto kPaused = PlaybackStatus::Paused;
constexpr auto kStopped = PlaybackStatus::Stopped;
// With the extremes of qint64 as the offset, adding to the position must not wrap around. The
// largest is past the end (and with no next capability gives nothing); the smallest clamps to 0.
constexpr qint64 kMaxOffset = std::numeric_limits<qint64>::max();

// Seek arithmetic: while playing, 3 s + 2 s elapsed + 5 s = 10; while paused, the elapsed time is
// ignored, giving 3 + 5 = 8. -10 s clamps to 0, and 3 + 30 = 33 s past the 24 s end becomes
// NextTrack, or nothing when next is missing. SetPosition accepts exactly 24 s but not one
// microsecond more, nor a negative position. Volume is clamped into [0, 1], while NaN and a
// missing volume capability give nothing.
INSTANTIATE_TEST_SUITE_P(
    Commands, PlayerCommandTest,
    ::testing::Values(
        CommandCase{"play_pause_while_playing", player(kPlaying), playPauseCommand,
                    of(Kind::Pause)},
        CommandCase{"play_pause_while_paused", player(kPaused), playPauseCommand, of(Kind::Play)},
        CommandCase{"play_pause_when_stopped", player(kStopped), playPauseCommand, of(Kind::Play)},
        CommandCase{"play_pause_without_pause", player(kPlaying, {.play = true}), playPauseCommand,
                    std::nullopt},
        CommandCase{"play_pause_with_nothing_to_play", player(kStopped, {}), playPauseCommand,
                    std::nullopt},
        CommandCase{"play_while_playing", player(kPlaying), playCommand, std::nullopt},
        CommandCase{"pause_while_paused", player(kPaused), pauseCommand, std::nullopt},
        CommandCase{"stop_while_playing", player(kPlaying), stopCommand, of(Kind::Stop)},
        CommandCase{"stop_when_stopped", player(kStopped), stopCommand, std::nullopt},
        CommandCase{"next", player(kPlaying), nextCommand, of(Kind::NextTrack)},
        CommandCase{"next_without_handler", player(kPlaying, {.play = true, .pause = true}),
                    nextCommand, std::nullopt},
        CommandCase{"previous", player(kPaused), previousCommand, of(Kind::PreviousTrack)},
        CommandCase{"previous_without_handler", player(kPaused, {.next = true}), previousCommand,
                    std::nullopt},
        // Seek counts from where playback is now, two seconds after the report.
        CommandCase{"seek_ahead_while_playing", player(kPlaying), seekBy(5'000'000, 2'000),
                    of(Kind::SeekTo, 10.0)},
        CommandCase{"seek_ahead_while_paused", player(kPaused), seekBy(5'000'000, 2'000),
                    of(Kind::SeekTo, 8.0)},
        CommandCase{"seek_before_the_start", player(kPaused), seekBy(-10'000'000),
                    of(Kind::SeekTo, 0.0)},
        CommandCase{"seek_past_the_end_is_next", player(kPaused), seekBy(30'000'000),
                    of(Kind::NextTrack)},
        CommandCase{"seek_past_the_end_without_next", player(kPaused, {.seek = true}),
                    seekBy(30'000'000), std::nullopt},
        CommandCase{"seek_by_the_largest_offset", player(kPaused, {.seek = true}),
                    seekBy(kMaxOffset), std::nullopt},
        CommandCase{"seek_by_the_smallest_offset", player(kPaused),
                    seekBy(std::numeric_limits<qint64>::min()), of(Kind::SeekTo, 0.0)},
        CommandCase{"seek_without_capability", player(kPaused, {.play = true}), seekBy(1'000'000),
                    std::nullopt},
        CommandCase{"set_position", player(kPlaying), setPosition(kTrackId, 12'500'000),
                    of(Kind::SeekTo, 12.5)},
        CommandCase{"set_position_at_the_end", player(kPlaying), setPosition(kTrackId, 24'000'000),
                    of(Kind::SeekTo, 24.0)},
        CommandCase{"set_position_of_another_track", player(kPlaying),
                    setPosition(QStringLiteral("/org/lanpo/musicbox/track/t1"), 12'500'000),
                    std::nullopt},
        CommandCase{"set_position_past_the_end", player(kPlaying),
                    setPosition(kTrackId, 24'000'001), std::nullopt},
        CommandCase{"set_position_negative", player(kPlaying), setPosition(kTrackId, -1),
                    std::nullopt},
        CommandCase{"volume", player(kPlaying), volume(0.25), of(Kind::SetVolume, 0.25)},
        CommandCase{"volume_above_one", player(kPlaying), volume(1.5), of(Kind::SetVolume, 1.0)},
        CommandCase{"volume_negative", player(kPlaying), volume(-0.5), of(Kind::SetVolume, 0.0)},
        CommandCase{"volume_not_a_number", player(kPlaying),
                    volume(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
        CommandCase{"volume_without_an_element", player(kPlaying, {.play = true}), volume(0.5),
                    std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lanpo::desktop::mpris
