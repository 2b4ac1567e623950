#pragma once
// The reports the page's relay script sends over the web channel, checked before anything
// of them is used: a page controls what its scripts see, so every field is checked for its
// type and range, text is cut to a bounded length, and art is taken from http(s) only. A
// report that fails a check is dropped whole. Times and lengths beyond a day are taken as a
// day: a radio stream left on overnight is a real page's, and refusing its reports would
// leave the desktop with its last state for good.

#include <QString>
#include <optional>

#include "desktop/mpris/PageSnapshot.h"

namespace lanpo::desktop::mpris {

// Longest report taken; the relay's are well under a kilobyte.
inline constexpr qsizetype kMaxReportLength = 64 * 1024;
// Longest title, artist, album or document title kept.
inline constexpr qsizetype kMaxTextLength = 512;
// Longest art address kept.
inline constexpr qsizetype kMaxArtUrlLength = 2048;
// Longest time or length taken, in seconds: a day. And the longest a position state may be
// older than its report.
inline constexpr double kMaxSeconds = 24.0 * 60 * 60;
inline constexpr double kMaxAgeMs = kMaxSeconds * 1000;

// `text` cut to kMaxTextLength UTF-16 units, never between the two halves of a character.
QString cutText(const QString& text);
// A time or length as taken: none when negative or not a number, `limit` when beyond it.
std::optional<double> clampedTime(double value, double limit);

std::optional<PageSnapshot> parsePageReport(const QString& json);

}  // namespace lanpo::desktop::mpris
