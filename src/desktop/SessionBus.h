#pragma once
// The desktop session's message bus, as the client finds it. One implementation per
// system, chosen by CMake.

namespace lanpo::desktop {

// Run before anything talks to the bus. A desktop session names its bus in the
// environment; without that name the bus library would start a bus daemon of its own
// (dbus-launch), which takes seconds and outlives the client. So the client then takes the
// per-user bus at its well-known place, or else runs without a bus.
void settleSessionBus();

}  // namespace lanpo::desktop
