#pragma once
// Qt and its plugins print notes about an ordinary state of the machine: no OpenGL or Vulkan (the
// engine is set up to draw without it), no sound server (the exit chime is then skipped).
// They describe no fault of the program and would only alarm a user reading the terminal,
// so they are dropped; every other message goes through as before.

#include <QString>

namespace lanpo::desktop {

// Whether `message` is one of those notes.
bool isExpectedNote(const QString& message);

// Installs the message handler that drops them.
void installLogFilter();

}  // namespace lanpo::desktop
