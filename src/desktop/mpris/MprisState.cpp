/*
 * Turns a checked PageSnapshot into the PlayerState the desktop sees, preferring the Media
 * Session's data over the media element's, and compares two states. signalledProperties renders a
 * state as D-Bus values, changedProperties diffs two renderings, and positionUs moves a reported
 * position forward in time so isSeek can tell a jump from ordinary playback.
 */
#include "desktop/mpris/MprisState.h"

#include <QDBusObjectPath>
#include <algorithm>
#include <cmath>

namespace lanpo::desktop::mpris {

namespace {

qint64 toUs(double seconds) { return std::llround(seconds * 1e6); }

// A name for a track that stays the same while the page plays it: a hash of what identifies
// it, as a path element (FNV-1a, 64 bits).
QString trackId(const QStringList& parts) {
    quint64 hash = 14695981039346656037ull;
    for (const QString& part : parts) {
        // A unit separator follows each part, so {"ab", "c"} and {"a", "bc"} hash apart.
        const QByteArray bytes = part.toUtf8() + '\x1f';
        for (const char byte : bytes) {
            hash ^= static_cast<unsigned char>(byte);
            hash *= 1099511628211ull;
        }
    }
    // Zero-padded to 16 hex digits, so every id has the same length and stays a valid path element
    // after the letter t.
    return QStringLiteral("/org/lanpo/musicbox/track/t") +
           QString::number(hash, 16).rightJustified(16, QLatin1Char('0'));
}

PlaybackStatus statusOf(const PageSnapshot& page) {
    // An explicit Media Session state wins; with None the media element decides, and an absent or
    // ended element means Stopped.
    switch (page.playbackState) {
        case SessionPlayback::Playing:
            return PlaybackStatus::Playing;
        case SessionPlayback::Paused:
            return PlaybackStatus::Paused;
        case SessionPlayback::None:
            break;
    }
    if (!page.media) return PlaybackStatus::Stopped;
    if (page.media->ended) return PlaybackStatus::Stopped;
    return page.media->paused ? PlaybackStatus::Paused : PlaybackStatus::Playing;
}

std::optional<double> lengthOf(const PageSnapshot& page) {
    // A position state decides the length even when it gives none; the media element's length is
    // used only when there is no position state.
    if (page.position) return page.position->durationS;
    if (page.media) return page.media->durationS;
    return std::nullopt;
}

std::optional<Track> trackOf(const PageSnapshot& page) {
    Track track;
    // Session metadata names the track by title, artist and album; otherwise the element's
    // document title and source do, so a new source is a new track.
    if (page.metadata) {
        const SessionMetadata& m = *page.metadata;
        track.title = m.title;
        if (!m.artist.isEmpty()) track.artists = QStringList{m.artist};
        track.album = m.album;
        track.artUrl = m.artUrl;
        track.id = trackId({m.title, m.artist, m.album});
    } else if (page.media) {
        track.title = page.documentTitle;
        track.id = trackId({page.documentTitle, page.media->source});
    } else {
        return std::nullopt;
    }
    if (const std::optional<double> length = lengthOf(page)) track.lengthUs = toUs(*length);
    return track;
}

Capabilities capabilitiesOf(const PageSnapshot& page) {
    const bool media = page.media.has_value();
    // Seeking the bare element needs it to be seekable and to have a known, positive length.
    const bool mediaSeekable = media && page.media->seekable && page.media->durationS;
    return {
        .play = page.handlers.play || media,
        .pause = page.handlers.pause || media,
        .seek = page.handlers.seekTo || mediaSeekable,
        .next = page.handlers.nextTrack,
        .previous = page.handlers.previousTrack,
        .volume = media,
    };
}

}  // namespace

PlayerState playerState(const PageSnapshot& page) {
    PlayerState state{
        .status = statusOf(page),
        .track = trackOf(page),
        .can = capabilitiesOf(page),
        .volume = page.media ? page.media->volume : 1.0,
        .seeks = page.seeks,
    };
    if (page.position) {
        // The page set its position a while before it reported; playing, it has moved on.
        const PositionState& p = *page.position;
        // Example: position 10 s, rate 1, set 2500 ms before a report while playing, gives 12.5 s;
        // paused, it stays 10 s.
        const bool moving = state.status == PlaybackStatus::Playing;
        state.positionS = p.positionS + (moving ? p.rate * p.ageMs / 1000.0 : 0.0);
        state.rate = p.rate;
    } else if (page.media) {
        state.positionS = page.media->currentTimeS;
        state.rate = page.media->rate;
    }
    return state;
}

QString statusName(PlaybackStatus status) {
    switch (status) {
        case PlaybackStatus::Playing:
            return QStringLiteral("Playing");
        case PlaybackStatus::Paused:
            return QStringLiteral("Paused");
        case PlaybackStatus::Stopped:
            break;
    }
    return QStringLiteral("Stopped");
}

QVariantMap metadataMap(const std::optional<Track>& track) {
    QVariantMap map;
    if (!track) return map;
    // The track id goes out as an object path; title and the other text fields go in only when
    // non-empty.
    map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(track->id)));
    if (!track->title.isEmpty()) map.insert(QStringLiteral("xesam:title"), track->title);
    if (!track->artists.isEmpty()) map.insert(QStringLiteral("xesam:artist"), track->artists);
    if (!track->album.isEmpty()) map.insert(QStringLiteral("xesam:album"), track->album);
    if (!track->artUrl.isEmpty()) map.insert(QStringLiteral("mpris:artUrl"), track->artUrl);
    if (track->lengthUs) {
        map.insert(QStringLiteral("mpris:length"), QVariant::fromValue(qint64{*track->lengthUs}));
    }
    return map;
}

QVariantMap signalledProperties(const PlayerState& state) {
    return {
        {QStringLiteral("PlaybackStatus"), statusName(state.status)},
        {QStringLiteral("Metadata"), metadataMap(state.track)},
        {QStringLiteral("Volume"), state.volume},
        {QStringLiteral("CanPlay"), state.can.play},
        {QStringLiteral("CanPause"), state.can.pause},
        {QStringLiteral("CanSeek"), state.can.seek},
        {QStringLiteral("CanGoNext"), state.can.next},
        {QStringLiteral("CanGoPrevious"), state.can.previous},
    };
}

QVariantMap changedProperties(const PlayerState& before, const PlayerState& after) {
    const QVariantMap old = signalledProperties(before);
    QVariantMap changed = signalledProperties(after);
    // Each key whose rendered value equals the old one is erased; any change inside Metadata, such
    // as a new title, resends the whole map.
    for (auto it = changed.begin(); it != changed.end();) {
        it = old.value(it.key()) == it.value() ? changed.erase(it) : std::next(it);
    }
    return changed;
}

qint64 positionUs(const PlayerState& state, qint64 elapsedMs) {
    const bool moving = state.status == PlaybackStatus::Playing;
    const double seconds =
        state.positionS + (moving ? state.rate * static_cast<double>(elapsedMs) / 1000.0 : 0.0);
    // Example: 30 s playing at rate 2, 1500 ms later, gives 33 000 000 µs, then held within 0 and
    // the track's length.
    qint64 us = std::max<qint64>(0, toUs(seconds));
    if (state.track && state.track->lengthUs) us = std::min(us, *state.track->lengthUs);
    return us;
}

bool isSeek(const PlayerState& before, qint64 elapsedMs, const PlayerState& after) {
    // A new track starts where it starts; that is no seek.
    if (!before.track || !after.track || before.track->id != after.track->id) return false;
    // A change in the page's seek count means the page itself jumped, whatever the distance.
    if (after.seeks != before.seeks) return true;
    // Example: before at 10 s playing at rate 1, after reported 2000 ms later at 20 s; expected 12
    // s, off by 8 s, beyond the half-second tolerance.
    return std::abs(positionUs(after, 0) - positionUs(before, elapsedMs)) > kSeekToleranceUs;
}

}  // namespace lanpo::desktop::mpris
