#pragma once

#include "platform/WindowEvents.h"

namespace lanpo::updater {

// UpdatePromptWindow, modal over MainWindow: OK hands over to UpdaterWindow, cancel (or a
// close request from the window system) just closes it.
class UpdatePromptWindowEvents : public WindowEvents {
public:
    void onCreated() override;
    void onSizeChanged() override;
    void onClicked(std::string_view control) override;
};

}  // namespace lanpo::updater
