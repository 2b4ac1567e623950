#pragma once
// What the desktop's controls ask of the page. The page's own handler runs where it has one
// for the action; otherwise the page's media element is acted on (never for the tracks).

namespace lanpo::desktop::mpris {

struct PageCommand {
    enum class Kind { Play, Pause, Stop, SeekTo, NextTrack, PreviousTrack, SetVolume };

    Kind kind = Kind::Play;
    double value = 0.0;  // SeekTo: seconds from the start; SetVolume: 0 to 1

    bool operator==(const PageCommand&) const = default;
};

}  // namespace lanpo::desktop::mpris
