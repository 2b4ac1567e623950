#pragma once

class QWebEnginePage;

namespace lanpo::qt::browser {

// What a page gets when it asks for a right of the desktop: nothing. Every request is
// refused at once, without a question, because a music player's page has no use for any of
// them and a question would only let an advert's frame put one in front of the user:
// - microphone, camera, both, screen and window capture: the client records nothing and
//   shares no screen;
// - location: nothing it plays depends on where the user is;
// - notifications: the program's own tray notes and the desktop's media controls already
//   say what plays;
// - mouse lock, full screen: the window is a small player, never a game or a video;
// - clipboard read: nothing of the page needs what the user copied elsewhere (writing, on a
//   user's copy, stays as in any browser);
// - MIDI with system-exclusive messages, storage quota, protocol handlers, file-system
//   access: none of it belongs to a player page.
// An unanswered request would leave the page waiting for ever, hence the answer at once.
void refusePermissions(QWebEnginePage* page);

}  // namespace lanpo::qt::browser
