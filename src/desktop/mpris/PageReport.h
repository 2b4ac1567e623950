#pragma once
// The reports the page's relay script sends over the web channel, checked before anything
// of them is used: a page controls what its scripts see, so every field is checked for its
// type and range, text is cut to a bounded length, and art is taken from http(s) only. A
// report that fails a check is dropped whole.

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

std::optional<PageSnapshot> parsePageReport(const QString& json);

}  // namespace lanpo::desktop::mpris
