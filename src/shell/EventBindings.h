#pragma once

namespace lanpo {

// Connects every window's handlers to the platform, before the first window loads.
void bindWindowEvents();

}  // namespace lanpo
