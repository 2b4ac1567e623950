#pragma once

#include <string>

namespace standin {

// A page that tries, without anyone's hand on it, everything a page should not get from a
// desktop program, in place of the player: for its first seconds it opens windows (by
// window.open, a script's click on a target=_blank link, a form aimed at a new window),
// starts downloads, tries to leave for another site, opens alert after alert, asks for every
// right a page can ask for, and changes its title and media metadata every 20 ms. A frame of
// another origin (http://localhost on the same port) does the same, except the title.
// Each reports under /app/vorlu/hostile/<top|frame>/: loaded, permission/<name>/<answer>,
// alerted/<n>, calm (the storm is over). Cells of 120 x 70 at (10 + 130 column, 40) are for
// the user: a link to another site, a button that opens two windows, and a download link.
std::string hostilePage();
// The frame of another origin that the hostile page shows.
std::string hostileFramePage();

}  // namespace standin
