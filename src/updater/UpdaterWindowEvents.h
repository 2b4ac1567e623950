#pragma once

#include "platform/WindowEvents.h"

namespace lanpo::updater {

// UpdaterWindow's handlers. Created: shape, themed controls, its own tray icon, and where
// the installer comes from and goes to. A close request only hides it; its tray icon and
// tray menu bring it back or end it. Its buttons and timers drive the download
// (DownloadFlow).
class UpdaterWindowEvents : public WindowEvents {
public:
    void onCreated() override;
    void onSizeChanged() override;
    bool onCloseRequest() override;
    void onTrayEvent(int code) override;
    void onClicked(std::string_view control) override;
    void onMenuSelected(std::string_view item) override;
    void onTimer(std::string_view timer) override;
    void onMenuKey() override;
};

}  // namespace lanpo::updater
