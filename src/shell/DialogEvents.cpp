/*
 * Handlers for the exit confirmation and about dialogs. Each dialog gets the rounded shape when it
 * is created, and the exit confirmation gets it again after each size change. Button clicks are
 * matched by control name.
 */
#include "shell/DialogEvents.h"

#include "chrome/RoundedShape.h"
#include "platform/Platform.h"
#include "shell/Program.h"
#include "ui/DialogNames.h"

namespace lanpo::shell {

void ExitConfirmWindowEvents::onCreated() { chrome::applyRoundedShape(WindowId::ExitConfirm); }

void ExitConfirmWindowEvents::onSizeChanged() { chrome::applyRoundedShape(WindowId::ExitConfirm); }

// Control names other than the OK and cancel buttons are ignored.
void ExitConfirmWindowEvents::onClicked(std::string_view control) {
    if (control == ui::exit_confirm::kOkButton) {
        exitAsConfirmed();
    } else if (control == ui::exit_confirm::kCancelButton) {
        platform().destroyWindow(WindowId::ExitConfirm);
    }
}

void AboutWindowEvents::onCreated() { chrome::applyRoundedShape(WindowId::About); }

void AboutWindowEvents::onClicked(std::string_view control) {
    // Clicks on any other control do nothing.
    if (control == ui::about::kCloseButton) platform().destroyWindow(WindowId::About);
}

}  // namespace lanpo::shell
