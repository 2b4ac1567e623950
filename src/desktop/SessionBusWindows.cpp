#include "desktop/SessionBus.h"

namespace lanpo::desktop {

// The bus library finds a Windows session's bus by itself and launches nothing stray.
void settleSessionBus() {}

}  // namespace lanpo::desktop
