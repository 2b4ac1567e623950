#pragma once

namespace lanpo::desktop {

// Settings the sound output must have before the first thread starts: no probe of video
// hardware, which the exit chime does not use.
void prepareSoundOutput();

}  // namespace lanpo::desktop
