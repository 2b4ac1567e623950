#pragma once

#include <string>

namespace standin {

// A player page that drives the desktop's media controls as hard as a page can (served at
// the player's address with --player storm): it plays the tune in a loop and every 20 ms
// gives the Media Session a new title, artist and album thousands of characters long,
// its largest art at an address too long to keep (and smaller art at a short one), a new
// document title and its position;
// it sets its one handler for an action named by an object whose toString answers "pause"
// the first time and "nexttrack" after, and from its eighth second on reports a position
// past a day into a two-day stream. An iframe from http://localhost:<port> (another site)
// plays and sets a Media Session of its own, with every handler. Both report to the
// service: /app/vorlu/storm/<what>.
std::string mediaStormPage();
// The iframe of the storm page, served at /app/vorlu/storm/frame.html.
std::string mediaStormFramePage();

}  // namespace standin
