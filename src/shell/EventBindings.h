#pragma once

namespace lanpo::shell {

// Connects every window's handlers to the platform, before the first window loads.
void bindWindowEvents();

}  // namespace lanpo::shell
