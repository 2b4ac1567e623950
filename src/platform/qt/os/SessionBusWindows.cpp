#include "platform/qt/os/SessionBus.h"

namespace lanpo::qt {

// The bus library finds a Windows session's bus by itself and launches nothing stray.
void settleSessionBus() {}

}  // namespace lanpo::qt
