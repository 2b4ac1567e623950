#include "desktop/SoundLibraryErrors.h"

namespace lanpo::desktop {

// Windows' sound libraries write nothing to a terminal.
void quietSoundLibraryErrors() {}

}  // namespace lanpo::desktop
