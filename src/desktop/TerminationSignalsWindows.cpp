#include "desktop/TerminationSignals.h"

namespace lanpo::desktop {

// Windows ends a windowed program through its windows; there is nothing to catch.
TerminationSignals::TerminationSignals(std::function<void()> onTermination)
    : m_onTermination(std::move(onTermination)) {}

TerminationSignals::~TerminationSignals() = default;

}  // namespace lanpo::desktop
