#include "shell/EventBindings.h"

#include "platform/Platform.h"
#include "shell/MainWindowEvents.h"

namespace lanpo {

void bindWindowEvents() {
    static MainWindowEvents mainWindow;
    static SplashWindowEvents splash;
    platform().setWindowEvents(WindowId::Main, &mainWindow);
    platform().setWindowEvents(WindowId::Splash, &splash);
}

}  // namespace lanpo
