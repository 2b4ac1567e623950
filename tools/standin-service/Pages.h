#pragma once

#include <string>

namespace standin {

// The web player page: plays the built-in track in an audio element and reports to the
// service when playback has begun.
std::string playerPage();
// The small news page the updater window shows.
std::string updaterNewsPage();
// A plain page for the other addresses the client links to.
std::string simplePage(const std::string& title);

}  // namespace standin
