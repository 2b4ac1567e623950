#pragma once

#include "platform/WindowEvents.h"

namespace lanpo {

// The exit confirmation: OK plays the chime and ends the program, cancel closes it.
class ExitConfirmWindowEvents : public WindowEvents {};

// The about window: a picture with a close button.
class AboutWindowEvents : public WindowEvents {};

}  // namespace lanpo
