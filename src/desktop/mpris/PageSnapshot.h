#pragma once
// What the player page tells about its playback, after parsePageReport has checked it: the
// page's Media Session as the page set it up, and the media element it plays.

#include <QString>
#include <optional>

namespace lanpo::desktop::mpris {

// The Media Session actions the desktop's controls can ask for, where the page handles them.
struct SessionHandlers {
    bool play = false;
    bool pause = false;
    bool stop = false;
    bool seekTo = false;
    bool nextTrack = false;
    bool previousTrack = false;

    bool operator==(const SessionHandlers&) const = default;
};

enum class SessionPlayback { None, Paused, Playing };

struct SessionMetadata {
    QString title;
    QString artist;
    QString album;
    QString artUrl;  // empty unless an http(s) address

    bool operator==(const SessionMetadata&) const = default;
};

// What the page last gave setPositionState().
struct PositionState {
    std::optional<double> durationS;  // none for a stream without end
    double rate = 1.0;
    double positionS = 0.0;
    double ageMs = 0.0;  // how long before the report the page set it

    bool operator==(const PositionState&) const = default;
};

// The page's media element: the first one playing, or else the last one that played.
struct MediaElementState {
    bool paused = true;
    bool ended = false;
    double currentTimeS = 0.0;
    std::optional<double> durationS;  // none before its metadata, and for streams
    double volume = 1.0;
    double rate = 1.0;
    bool seekable = false;
    QString source;

    bool operator==(const MediaElementState&) const = default;
};

struct PageSnapshot {
    std::optional<SessionMetadata> metadata;
    SessionPlayback playbackState = SessionPlayback::None;
    SessionHandlers handlers;
    std::optional<PositionState> position;
    std::optional<MediaElementState> media;
    QString documentTitle;
    // Seeks of the media element so far: a jump the page made on purpose.
    int seeks = 0;

    bool operator==(const PageSnapshot&) const = default;
};

}  // namespace lanpo::desktop::mpris
