#pragma once
// The two small modal dialogs over MainWindow. Both are created afresh at every opening and
// destroyed by their own buttons; a close request from the window system closes them too.

#include "platform/WindowEvents.h"

namespace lanpo::shell {

// The exit confirmation: OK plays the chime and ends the program, cancel closes it.
class ExitConfirmWindowEvents : public WindowEvents {
public:
    void onCreated() override;
    void onSizeChanged() override;
    void onClicked(std::string_view control) override;
};

// The about window: a picture with a close button.
class AboutWindowEvents : public WindowEvents {
public:
    void onCreated() override;
    void onClicked(std::string_view control) override;
};

}  // namespace lanpo::shell
