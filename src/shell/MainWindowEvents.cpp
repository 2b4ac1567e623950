#include "shell/MainWindowEvents.h"

#include "chrome/RoundedShape.h"
#include "chrome/TitleBar.h"
#include "platform/Platform.h"
#include "shell/MenuCommands.h"
#include "shell/ShowSequence.h"

namespace lanpo {

void MainWindowEvents::onCreated() { runShowSequence(); }

void MainWindowEvents::onSizeChanged() { applyRoundedShape(WindowId::Main); }

void MainWindowEvents::onTrayEvent(int code) {
    if (code == tray::kMenuRequest) platform().popupMenu(WindowId::Main, "鼠标菜单");
}

void MainWindowEvents::onMenuSelected(std::string_view item) { runMenuCommand(item); }

void MainWindowEvents::onMouse(std::string_view control, MouseEvent kind, int x, int y) {
    if (control == "画板") onTitleBarMouse(kind, x, y);
}

void SplashWindowEvents::onCreated() { applyRoundedShape(WindowId::Splash); }

void SplashWindowEvents::onSizeChanged() { applyRoundedShape(WindowId::Splash); }

}  // namespace lanpo
