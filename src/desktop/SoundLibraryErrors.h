#pragma once

namespace lanpo::desktop {

// The system's sound library (ALSA's libasound) writes its errors straight to the terminal,
// and the browser engine's audio tries it where no sound server answers: on a machine
// without a sound card, a dozen lines each time the page plays. They go to the log category
// lanpo.sound.alsa instead, at debug level, which QT_LOGGING_RULES turns on for developers.
// Before the first thread: the handler is the library's one, process-wide.
void quietSoundLibraryErrors();

}  // namespace lanpo::desktop
