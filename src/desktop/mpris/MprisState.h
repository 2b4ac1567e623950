#pragma once
// The page's playback as the desktop's media controls see it (MPRIS2's player interface):
// a pure mapping from what the page reported, and what changed between two reports.
//
// Where the page uses the Media Session API it is taken at its word; where it does not, its
// media element stands in (the document's title as the track's title). Next and previous
// are offered only where the page handles them.

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtGlobal>
#include <optional>

#include "desktop/mpris/PageSnapshot.h"

namespace lanpo::desktop::mpris {

enum class PlaybackStatus { Stopped, Paused, Playing };

struct Track {
    QString id;  // a D-Bus object path naming the track
    QString title;
    QStringList artists;
    QString album;
    QString artUrl;
    std::optional<qint64> lengthUs;

    bool operator==(const Track&) const = default;
};

struct Capabilities {
    bool play = false;
    bool pause = false;
    bool seek = false;
    bool next = false;
    bool previous = false;
    bool volume = false;  // a media element whose volume can be set

    bool operator==(const Capabilities&) const = default;
};

struct PlayerState {
    PlaybackStatus status = PlaybackStatus::Stopped;
    std::optional<Track> track;
    Capabilities can;
    double volume = 1.0;
    // Where playback stood when the page reported, and how fast it moves on from there
    // while playing.
    double positionS = 0.0;
    double rate = 1.0;
    int seeks = 0;

    bool operator==(const PlayerState&) const = default;
};

// The object path for "no track", which MPRIS reserves.
inline constexpr QLatin1StringView kNoTrackId("/org/mpris/MediaPlayer2/TrackList/NoTrack");
// A jump of the position larger than this, against where it should be, is a seek.
inline constexpr qint64 kSeekToleranceUs = 500'000;

PlayerState playerState(const PageSnapshot& page);

QString statusName(PlaybackStatus status);
// The Metadata property: empty without a track; length only when known.
QVariantMap metadataMap(const std::optional<Track>& track);
// The player interface's properties that PropertiesChanged reports, by name (all that can
// change except Position, which clients read when they need it).
QVariantMap signalledProperties(const PlayerState& state);
// Those of them whose value differs, with the values of `after`.
QVariantMap changedProperties(const PlayerState& before, const PlayerState& after);

// The position `elapsedMs` after the page reported `state`, within the track's length.
qint64 positionUs(const PlayerState& state, qint64 elapsedMs);
// Whether `after`, reported `elapsedMs` after `before`, puts the same track somewhere its
// playing state does not explain: the desktop then hears of a seek.
bool isSeek(const PlayerState& before, qint64 elapsedMs, const PlayerState& after);

}  // namespace lanpo::desktop::mpris
