/*
 * Registers one handler object per window with the platform, keyed by window id.
 */
#include "shell/EventBindings.h"

#include "platform/Platform.h"
#include "shell/DialogEvents.h"
#include "shell/MainWindowEvents.h"
#include "updater/UpdatePromptEvents.h"
#include "updater/UpdaterWindowEvents.h"

namespace lanpo::shell {

void bindWindowEvents() {
    // Function-local statics live until the program ends, so the pointers given to setWindowEvents
    // stay valid for every later window. They are built on the first call only, and a second call
    // binds the same objects again.
    static MainWindowEvents mainWindow;
    static SplashWindowEvents splash;
    static ExitConfirmWindowEvents exitConfirm;
    static AboutWindowEvents about;
    static updater::UpdatePromptWindowEvents updatePrompt;
    static updater::UpdaterWindowEvents updaterWindow;
    platform().setWindowEvents(WindowId::Main, &mainWindow);
    platform().setWindowEvents(WindowId::Splash, &splash);
    platform().setWindowEvents(WindowId::ExitConfirm, &exitConfirm);
    platform().setWindowEvents(WindowId::About, &about);
    platform().setWindowEvents(WindowId::UpdatePrompt, &updatePrompt);
    platform().setWindowEvents(WindowId::Updater, &updaterWindow);
}

}  // namespace lanpo::shell
