#include "updater/UpdatePromptEvents.h"

#include <optional>

#include "chrome/RoundedShape.h"
#include "platform/Platform.h"
#include "ui/DialogNames.h"

namespace lanpo::updater {

namespace {

// Both windows exist for a moment, so that the updater is up before the prompt goes.
constexpr int kHandOverMs = 5;

void handOverToUpdater() {
    Platform& p = platform();
    p.loadWindow(WindowId::Updater, std::nullopt, false);
    p.wait(kHandOverMs);
    p.destroyWindow(WindowId::UpdatePrompt);
}

}  // namespace

void UpdatePromptWindowEvents::onCreated() { chrome::applyRoundedShape(WindowId::UpdatePrompt); }

void UpdatePromptWindowEvents::onSizeChanged() {
    chrome::applyRoundedShape(WindowId::UpdatePrompt);
}

void UpdatePromptWindowEvents::onClicked(std::string_view control) {
    if (control == ui::update_prompt::kOkButton) {
        handOverToUpdater();
    } else if (control == ui::update_prompt::kCancelButton) {
        platform().destroyWindow(WindowId::UpdatePrompt);
    }
}

}  // namespace lanpo::updater
