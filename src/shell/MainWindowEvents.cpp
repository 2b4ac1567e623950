#include "shell/MainWindowEvents.h"

#include "chrome/RoundedShape.h"
#include "chrome/TitleBar.h"
#include "platform/Platform.h"
#include "shell/Globals.h"
#include "shell/MenuCommands.h"
#include "shell/ShowSequence.h"
#include "ui/MainWindowNames.h"

namespace lanpo::shell {

namespace {

// Show/hide from the tray. The state says which way the next toggle goes and is not a
// mirror of the window's visibility: right after start the window is already visible and
// the first toggle "shows" it again. Only visibility changes, never the minimised state.
void toggleMainWindow() {
    if (g_trayToggleState == 0) {
        platform().setVisible(WindowId::Main, true);
        g_trayToggleState = 1;
    } else {
        platform().setVisible(WindowId::Main, false);
        g_trayToggleState = 0;
    }
}

void popupCommandMenu(MenuOrigin origin) {
    platform().popupMenu(WindowId::Main, ui::main_window::kTrayMenu, origin);
}

}  // namespace

void MainWindowEvents::onCreated() { runShowSequence(); }

void MainWindowEvents::onSizeChanged() { chrome::applyRoundedShape(WindowId::Main); }

// A double click also reports its first click as a single click (code 1); ignoring that
// code makes the double click toggle exactly once.
void MainWindowEvents::onTrayEvent(int code) {
    if (code == tray::kMenuRequest) {
        popupCommandMenu(MenuOrigin::TrayIcon);
    } else if (code == tray::kLeftDoubleClick) {
        toggleMainWindow();
    }
}

void MainWindowEvents::onMenuSelected(std::string_view item) { runMenuCommand(item); }

void MainWindowEvents::onMouse(std::string_view control, MouseEvent kind, int x, int y) {
    if (control != ui::main_window::kTitleBar) return;
    if (kind == MouseEvent::ContextMenu) return popupCommandMenu(MenuOrigin::Pointer);
    chrome::onTitleBarMouse(kind, x, y);
}

void MainWindowEvents::onMenuKey() { popupCommandMenu(MenuOrigin::Keyboard); }

void MainWindowEvents::onRaiseRequest() { openMainWindow(); }

void SplashWindowEvents::onCreated() { chrome::applyRoundedShape(WindowId::Splash); }

void SplashWindowEvents::onSizeChanged() { chrome::applyRoundedShape(WindowId::Splash); }

}  // namespace lanpo::shell
