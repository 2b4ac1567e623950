#pragma once

#include <cstddef>
#include <string>

namespace standin {

// The web player page: plays four tracks (the built-in tune) in turn in an audio element,
// tells the desktop's media controls about them through the Media Session API, and reports
// its playback to the service (/app/vorlu/playing once, /app/vorlu/state/... on each change).
std::string playerPage();
// A player page without the Media Session API: one audio element playing the tune in a loop,
// reporting as the full page does.
std::string plainPlayerPage();
// A page for the client's tests in place of the player: it reports at load what it finds
// of its last visit (/app/vorlu/testbed/seen/<cookies>/<stored value>), then keeps a value
// in localStorage and has cookies set (/app/vorlu/testbed/cookie); big buttons in a grid of
// 120 x 70 cells at (10 + 130 column, 40 + 90 row) ask for new windows (a target=_blank
// link, window.open, javascript: and file: targets), notification permission, an alert
// and a confirmation, each reporting its outcome under /app/vorlu/testbed/; the third row
// downloads an attachment and one that breaks off, leaves the page (which asks first) and
// prompts for a name.
std::string testbedPage();
// The test page's attachment: `size` bytes, byte i being (i * 7 + 3) mod 256.
std::string attachmentBytes(std::size_t size);
// The tracks' cover picture (SVG).
std::string coverPicture();
// The small news page the updater window shows.
std::string updaterNewsPage();
// A plain page for the other addresses the client links to.
std::string simplePage(const std::string& title);

}  // namespace standin
