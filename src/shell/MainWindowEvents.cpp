#include "shell/MainWindowEvents.h"

#include "chrome/RoundedShape.h"
#include "platform/Platform.h"
#include "shell/ShowSequence.h"

namespace lanpo {

void MainWindowEvents::onCreated() { runShowSequence(); }

void MainWindowEvents::onSizeChanged() { applyRoundedShape(WindowId::Main); }

void MainWindowEvents::onTrayEvent(int code) {
    if (code == tray::kMenuRequest) platform().popupMenu(WindowId::Main, "鼠标菜单");
}

void MainWindowEvents::onMenuSelected(std::string_view /*item*/) {}

void MainWindowEvents::onMouse(std::string_view /*control*/, MouseEvent /*kind*/, int /*x*/,
                               int /*y*/) {}

void SplashWindowEvents::onCreated() { applyRoundedShape(WindowId::Splash); }

void SplashWindowEvents::onSizeChanged() { applyRoundedShape(WindowId::Splash); }

}  // namespace lanpo
