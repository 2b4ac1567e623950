#pragma once

#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/Types.h"
#include "platform/WindowDefinition.h"
#include "platform/WindowEvents.h"
#include "platform/qt/windows/PendingSystemMove.h"
#include "platform/qt/windows/WindowShape.h"

class QEventLoop;

namespace lanpo::qt::browser {
class BrowserContext;
}  // namespace lanpo::qt::browser

namespace lanpo::qt::windows {

class EventLoops;
class SkinnedWindow;

// The program's windows: built from their definitions, each at most once; their owners,
// their modal loops, the dialogs hidden with their owner, where they open; and the calls
// that name a window by its native handle.
class ProgramWindows {
public:
    // Each window is built from its entry in `definitions`; closeAccepted ends a window whose
    // close request its handlers granted; `browsers` outlive the windows.
    ProgramWindows(EventLoops& loops, browser::BrowserContext& browsers,
                   WindowDefinitions definitions, std::function<void(WindowId)> closeAccepted);

    void setEvents(WindowId window, WindowEvents* events);
    // The window's handlers, or null when none are registered.
    WindowEvents* events(WindowId window) const;

    SkinnedWindow* window(WindowId window) const;
    // Shows the window, creating it first when it is not loaded; a modal one runs its own
    // loop until it is destroyed.
    void load(WindowId window, std::optional<WindowId> owner, bool modal);
    void destroy(WindowId window);
    void setVisible(WindowId window, bool visible);
    void setState(WindowId window, WindowState state);
    WindowState state(WindowId window) const;
    int width(WindowId window) const;
    int height(WindowId window) const;
    bool isVisible(WindowId window) const;
    void beginSystemMove(WindowId window);
    // Every window out of sight, for the program's end.
    void hideAll();
    // Destroys every window at once, once no handler is on the stack.
    void deleteAll();

    NativeHandle nativeHandle(WindowId window) const;
    std::uint32_t styleWord(NativeHandle window) const;
    void setStyleWord(NativeHandle window, std::uint32_t style);
    void setOpacity(NativeHandle window, int alpha);
    // False when the handle names no window.
    bool setMask(NativeHandle window, const WindowShape& shape, bool redraw);

private:
    SkinnedWindow* fromHandle(NativeHandle handle) const;
    void hideOwnedWindows(WindowId owner);
    void showOwnedWindows(WindowId owner);
    static void bringToUser(SkinnedWindow* window);
    // A new window of its definition, placed over its owner, not yet shown.
    SkinnedWindow* create(WindowId window, std::optional<WindowId> owner);
    // Runs the modal dialog's own loop until the dialog ends.
    void runModalLoop(WindowId window);
    void raiseOwnedWindows(WindowId owner);
    void chainToInnermostModal(SkinnedWindow* dialog, WindowId owner);
    void unchainFrom(SkinnedWindow* leaving);
    bool hasVisibleModal(WindowId owner) const;
    // Puts the dialogs of `window`'s owner (or of `window` itself) back in order above it.
    void restackDialogsAround(WindowId window);
    bool ownedBy(WindowId window, WindowId owner) const;

    EventLoops& m_loops;
    browser::BrowserContext& m_browsers;
    WindowDefinitions m_definitions;
    std::function<void(WindowId)> m_closeAccepted;
    std::map<WindowId, WindowEvents*> m_events;
    std::map<WindowId, QPointer<SkinnedWindow>> m_windows;
    std::set<WindowId> m_creating;
    std::map<WindowId, QEventLoop*> m_modalLoops;
    std::vector<WindowId> m_modalOrder;  // open modal windows, the innermost last
    std::map<WindowId, WindowId> m_owners;
    std::set<WindowId> m_hiddenWithOwner;
    PendingSystemMove m_pendingMove;
};

}  // namespace lanpo::qt::windows
