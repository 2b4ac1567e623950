#include "shell/DialogEvents.h"

#include "chrome/RoundedShape.h"
#include "platform/Platform.h"
#include "ui/DialogNames.h"

namespace lanpo::shell {

namespace {

// Long enough for the chime to be heard starting; the program does not wait for its end.
constexpr int kChimeHeadStartMs = 100;
constexpr int kExitCode = 0;

// No fade, no question: a download in progress is abandoned, and the program-end routine
// releases what the program holds.
void runExitSequence() {
    Platform& p = platform();
    p.playSound(p.asset(Asset::ExitSound));
    p.pause(kChimeHeadStartMs);
    p.endProgram(kExitCode);
}

}  // namespace

void ExitConfirmWindowEvents::onCreated() { chrome::applyRoundedShape(WindowId::ExitConfirm); }

void ExitConfirmWindowEvents::onSizeChanged() { chrome::applyRoundedShape(WindowId::ExitConfirm); }

void ExitConfirmWindowEvents::onClicked(std::string_view control) {
    if (control == ui::exit_confirm::kOkButton) {
        runExitSequence();
    } else if (control == ui::exit_confirm::kCancelButton) {
        platform().destroyWindow(WindowId::ExitConfirm);
    }
}

void AboutWindowEvents::onCreated() { chrome::applyRoundedShape(WindowId::About); }

void AboutWindowEvents::onClicked(std::string_view control) {
    if (control == ui::about::kCloseButton) platform().destroyWindow(WindowId::About);
}

}  // namespace lanpo::shell
