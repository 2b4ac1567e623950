#pragma once

#include "platform/WindowEvents.h"

namespace lanpo::shell {

// MainWindow's handlers: the show sequence, reshaping, the tray icon and the command menu.
class MainWindowEvents : public WindowEvents {
public:
    void onCreated() override;
    void onSizeChanged() override;
    void onTrayEvent(int code) override;
    void onMenuSelected(std::string_view item) override;
    void onMouse(std::string_view control, MouseEvent kind, int x, int y) override;
    // Shows the window as the menu's 打开音乐盒 does.
    void onRaiseRequest() override;
    // The command menu is also the title bar's context menu and the keyboard's, so that
    // every command stays in reach on a desktop without a tray.
    void onMenuKey() override;
};

// SplashWindow only keeps its rounded shape.
class SplashWindowEvents : public WindowEvents {
public:
    void onCreated() override;
    void onSizeChanged() override;
};

}  // namespace lanpo::shell
