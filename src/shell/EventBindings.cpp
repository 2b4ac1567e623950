#include "shell/EventBindings.h"

#include "platform/Platform.h"
#include "shell/DialogEvents.h"
#include "shell/MainWindowEvents.h"

namespace lanpo {

void bindWindowEvents() {
    static MainWindowEvents mainWindow;
    static SplashWindowEvents splash;
    static ExitConfirmWindowEvents exitConfirm;
    static AboutWindowEvents about;
    platform().setWindowEvents(WindowId::Main, &mainWindow);
    platform().setWindowEvents(WindowId::Splash, &splash);
    platform().setWindowEvents(WindowId::ExitConfirm, &exitConfirm);
    platform().setWindowEvents(WindowId::About, &about);
}

}  // namespace lanpo
