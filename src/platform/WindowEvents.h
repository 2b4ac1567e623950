#pragma once
// The events a window and its controls report. Each window's handlers implement the ones
// they handle; the platform raises them on the user-interface thread.

#include <string_view>

namespace lanpo {

// ContextMenu: the pointer asks for the control's context menu (a right click).
enum class MouseEvent { Move, LeftDown, LeftUp, ContextMenu };

class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    virtual void onCreated() {}
    virtual void onSizeChanged() {}
    // Return false to refuse the close; the window then stays loaded.
    virtual bool onCloseRequest() { return true; }
    virtual void onTrayEvent(int /*code*/) {}
    virtual void onClicked(std::string_view /*control*/) {}
    virtual void onMenuSelected(std::string_view /*item*/) {}
    virtual void onMouse(std::string_view /*control*/, MouseEvent /*kind*/, int /*x*/, int /*y*/) {}
    virtual void onTimer(std::string_view /*timer*/) {}
    // The menu key or Shift+F10 in a window that has a menu: the keyboard asks for it.
    virtual void onMenuKey() {}
    // Someone outside the window asks to see it: a second start of the program, the
    // desktop's media controls.
    virtual void onRaiseRequest() {}
};

// Operation codes of pointer actions on a tray icon, the same for every window.
namespace tray {
inline constexpr int kLeftClick = 1;
inline constexpr int kLeftDoubleClick = 2;
inline constexpr int kMenuRequest = 3;  // right click / context request
}  // namespace tray

}  // namespace lanpo
