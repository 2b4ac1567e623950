/*
 * Returns each window's definition by its id, taking it from function-local statics that the
 * per-window builders fill.
 */
#include "ui/Definitions.h"

namespace lanpo::ui {

const WindowDefinition& definition(WindowId window) {
    // All six definitions are built together on the first call, whatever id it asks for, and are
    // reused on every later call.
    static const WindowDefinition mainWindow = mainWindowDefinition();
    static const WindowDefinition splash = splashWindowDefinition();
    static const WindowDefinition exitConfirm = exitConfirmWindowDefinition();
    static const WindowDefinition about = aboutWindowDefinition();
    static const WindowDefinition prompt = updatePromptWindowDefinition();
    static const WindowDefinition updater = updaterWindowDefinition();
    switch (window) {
        case WindowId::Main:
            return mainWindow;
        case WindowId::Splash:
            return splash;
        case WindowId::ExitConfirm:
            return exitConfirm;
        case WindowId::About:
            return about;
        case WindowId::UpdatePrompt:
            return prompt;
        case WindowId::Updater:
            return updater;
    }
    // An id that matches no case gets MainWindow's definition.
    return mainWindow;
}

}  // namespace lanpo::ui
