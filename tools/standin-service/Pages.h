#pragma once

#include <string>

namespace standin {

// The web player page: plays four tracks (the built-in tune) in turn in an audio element,
// tells the desktop's media controls about them through the Media Session API, and reports
// its playback to the service (/app/vorlu/playing once, /app/vorlu/state/... on each change).
std::string playerPage();
// A player page without the Media Session API: one audio element playing the tune in a loop,
// reporting as the full page does.
std::string plainPlayerPage();
// The tracks' cover picture (SVG).
std::string coverPicture();
// The small news page the updater window shows.
std::string updaterNewsPage();
// A plain page for the other addresses the client links to.
std::string simplePage(const std::string& title);

}  // namespace standin
