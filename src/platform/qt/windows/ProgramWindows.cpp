#include "platform/qt/windows/ProgramWindows.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "platform/WindowDefinition.h"
#include "platform/qt/windows/DialogPlacement.h"
#include "platform/qt/windows/EventLoops.h"
#include "platform/qt/windows/SkinnedWindow.h"
#include "platform/qt/windows/WindowStateWatch.h"
#include "platform/qt/windowsystem/WindowSystem.h"

namespace lanpo::qt::windows {

namespace {

QList<QRect> availableScreenAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

}  // namespace

ProgramWindows::ProgramWindows(EventLoops& loops, browser::BrowserContext& browsers,
                               WindowDefinitions definitions,
                               std::function<void(WindowId)> closeAccepted)
    : m_loops(loops),
      m_browsers(browsers),
      m_definitions(definitions),
      m_closeAccepted(std::move(closeAccepted)) {}

void ProgramWindows::setEvents(WindowId window, WindowEvents* events) { m_events[window] = events; }

WindowEvents* ProgramWindows::events(WindowId window) const {
    const auto it = m_events.find(window);
    return it == m_events.end() ? nullptr : it->second;
}

SkinnedWindow* ProgramWindows::window(WindowId id) const {
    const auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : it->second.data();
}

void ProgramWindows::load(WindowId id, std::optional<WindowId> owner, bool modal) {
    if (m_loops.ending() || m_creating.contains(id)) return;
    if (SkinnedWindow* existing = window(id)) {
        bringToUser(existing);
        showOwnedWindows(id);
        return;
    }
    // A dialog whose owner is not loaded blocks the whole program while modal.
    const bool ownerLoaded = owner && window(*owner) != nullptr;
    SkinnedWindow* created = create(id, owner);
    m_creating.insert(id);
    created->events().onCreated();
    m_creating.erase(id);
    if (window(id) != created || m_loops.ending()) return;  // destroyed while being created

    if (modal) {
        created->setWindowModality(ownerLoaded ? Qt::WindowModal : Qt::ApplicationModal);
        if (owner) chainToInnermostModal(created, *owner);
    }
    bringToUser(created);
    if (modal) runModalLoop(id);
}

void ProgramWindows::bringToUser(SkinnedWindow* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

SkinnedWindow* ProgramWindows::create(WindowId id, std::optional<WindowId> owner) {
    QWidget* ownerWidget = owner ? window(*owner) : nullptr;
    auto* created = new SkinnedWindow(m_definitions(id), ownerWidget, events(id), m_browsers);
    if (ownerWidget != nullptr) {
        // Dialogs open over their owner, wherever the user has moved it.
        created->move(
            dialogPosition(ownerWidget->geometry(), created->size(), availableScreenAreas()));
        m_owners[id] = *owner;
    }
    created->setCloseAcceptedHandler([this, id] { m_closeAccepted(id); });
    // Whenever a window with modal dialogs, or one of its dialogs, comes to the user (a
    // click, the window system passing the focus on to the modal one, a return from the
    // minimised state), all its dialogs go back above it in the order they were opened,
    // whatever the window manager did with the stacking: the dialog that takes input is
    // never behind the ones it blocks, nor they behind their owner.
    new WindowStateWatch(created, [this, id] { restackDialogsAround(id); });
    m_windows[id] = created;
    return created;
}

void ProgramWindows::runModalLoop(WindowId id) {
    QEventLoop loop;
    m_modalLoops[id] = &loop;
    m_modalOrder.push_back(id);
    m_loops.run(loop);
    std::erase(m_modalOrder, id);
    m_modalLoops.erase(id);
}

// Owned windows go out of sight with their owner and come back with it, above it, the
// innermost modal one active: a modal dialog left hidden or behind would leave its owner
// blocked with nothing on screen to answer.
void ProgramWindows::hideOwnedWindows(WindowId owner) {
    for (auto& [id, window] : m_windows) {
        if (!window || !window->isVisible() || !ownedBy(id, owner)) continue;
        window->hide();
        m_hiddenWithOwner.insert(id);
    }
}

void ProgramWindows::showOwnedWindows(WindowId owner) {
    for (auto& [id, window] : m_windows) {
        if (window && ownedBy(id, owner) && m_hiddenWithOwner.erase(id) > 0) window->show();
    }
    raiseOwnedWindows(owner);
}

// Modeless ones first, then the modal ones from the outermost in, so that the innermost
// modal dialog ends on top and active.
void ProgramWindows::raiseOwnedWindows(WindowId owner) {
    const auto isModal = [this](WindowId id) { return m_modalLoops.contains(id); };
    for (auto& [id, window] : m_windows) {
        if (window && window->isVisible() && ownedBy(id, owner) && !isModal(id)) window->raise();
    }
    SkinnedWindow* innermost = nullptr;
    for (const WindowId id : m_modalOrder) {
        SkinnedWindow* modal = window(id);
        if (modal == nullptr || !modal->isVisible() || !ownedBy(id, owner)) continue;
        // The window manager may have minimised it with its owner; the owner back on
        // screen without it would be blocked with nothing to answer.
        if (modal->isMinimized())
            modal->setWindowState(modal->windowState() & ~Qt::WindowMinimized);
        modal->raise();
        innermost = modal;
    }
    if (innermost != nullptr) innermost->activateWindow();
}

// A second modal dialog of the same owner blocks the first one too (it blocks everything
// below their common owner). The window system only keeps a dialog above the window it is
// transient for, so the new one is made transient for the one it blocks: raising the owner
// then brings the whole chain up in its order, and the window taking input stays on top.
void ProgramWindows::chainToInnermostModal(SkinnedWindow* dialog, WindowId owner) {
    for (auto it = m_modalOrder.rbegin(); it != m_modalOrder.rend(); ++it) {
        SkinnedWindow* blocked = window(*it);
        if (blocked == nullptr || !ownedBy(*it, owner)) continue;
        dialog->winId();
        blocked->winId();
        dialog->windowHandle()->setTransientParent(blocked->windowHandle());
        return;
    }
}

// A dialog chained to a window that goes is handed down to that window's own parent, so that
// it stays tied to a window that is still there.
void ProgramWindows::unchainFrom(SkinnedWindow* leaving) {
    const QWindow* handle = leaving->windowHandle();
    if (handle == nullptr) return;
    for (auto& [id, window] : m_windows) {
        QWindow* dependent = window ? window->windowHandle() : nullptr;
        if (dependent != nullptr && dependent->transientParent() == handle)
            dependent->setTransientParent(handle->transientParent());
    }
}

bool ProgramWindows::hasVisibleModal(WindowId owner) const {
    return std::ranges::any_of(m_modalOrder, [this, owner](WindowId id) {
        const SkinnedWindow* modal = window(id);
        return modal != nullptr && modal->isVisible() && ownedBy(id, owner);
    });
}

bool ProgramWindows::ownedBy(WindowId window, WindowId owner) const {
    const auto it = m_owners.find(window);
    return it != m_owners.end() && it->second == owner;
}

void ProgramWindows::destroy(WindowId id) {
    SkinnedWindow* target = window(id);
    if (target == nullptr) return;
    std::optional<WindowId> owner;
    if (const auto it = m_owners.find(id); it != m_owners.end()) owner = it->second;
    m_windows.erase(id);
    m_owners.erase(id);
    m_hiddenWithOwner.erase(id);
    // No tick of the window's timers may come after its end.
    for (QTimer* timer : target->findChildren<QTimer*>()) timer->stop();
    unchainFrom(target);
    target->hide();
    // Handlers of this window may still be on the stack.
    target->deleteLater();
    if (const auto loop = m_modalLoops.find(id); loop != m_modalLoops.end()) {
        loop->second->quit();
    }
    // A modal dialog opened before this one takes input again: it must be in front.
    if (owner) restackDialogsAround(*owner);
}

void ProgramWindows::restackDialogsAround(WindowId id) {
    const auto owner = m_owners.find(id);
    const WindowId top = owner != m_owners.end() ? owner->second : id;
    if (hasVisibleModal(top)) raiseOwnedWindows(top);
}

void ProgramWindows::hideAll() {
    for (auto& [id, window] : m_windows) {
        if (window) window->hide();
    }
}

void ProgramWindows::deleteAll() {
    for (auto& [id, window] : m_windows) delete window.data();
    m_windows.clear();
}

int ProgramWindows::width(WindowId id) const {
    const SkinnedWindow* target = window(id);
    return target == nullptr ? 0 : target->frameGeometry().width();
}

int ProgramWindows::height(WindowId id) const {
    const SkinnedWindow* target = window(id);
    return target == nullptr ? 0 : target->frameGeometry().height();
}

bool ProgramWindows::isVisible(WindowId id) const {
    const SkinnedWindow* target = window(id);
    return target != nullptr && target->isVisible();
}

void ProgramWindows::setVisible(WindowId id, bool visible) {
    // Once the program ends nothing comes back on screen (an exit during the fade-in).
    if (m_loops.ending()) return;
    SkinnedWindow* target = window(id);
    if (target == nullptr) return;
    if (!visible) hideOwnedWindows(id);
    target->setVisible(visible);
    if (visible) showOwnedWindows(id);
}

WindowState ProgramWindows::state(WindowId id) const {
    const SkinnedWindow* target = window(id);
    return target != nullptr && target->isMinimized() ? WindowState::Minimised
                                                      : WindowState::Normal;
}

void ProgramWindows::setState(WindowId id, WindowState state) {
    SkinnedWindow* target = window(id);
    if (target == nullptr) return;
    if (state == WindowState::Minimised) {
        target->showMinimized();
    } else if (target->isMinimized()) {
        target->setWindowState(target->windowState() & ~Qt::WindowMinimized);
    }
}

void ProgramWindows::beginSystemMove(WindowId id) {
    if (SkinnedWindow* target = window(id)) m_pendingMove.start(target);
}

// --- calls by native handle ---

// The handle names our window object rather than the X11 window id: Qt replaces the native
// window when the browser's OpenGL view joins it, and a handle taken before that must still
// reach the window.
NativeHandle ProgramWindows::nativeHandle(WindowId id) const {
    return reinterpret_cast<NativeHandle>(window(id));
}

SkinnedWindow* ProgramWindows::fromHandle(NativeHandle handle) const {
    for (const auto& [id, window] : m_windows) {
        if (window && reinterpret_cast<NativeHandle>(window.data()) == handle) return window;
    }
    return nullptr;
}

std::uint32_t ProgramWindows::styleWord(NativeHandle handle) const {
    const SkinnedWindow* target = fromHandle(handle);
    return target == nullptr ? 0 : target->styleWord();
}

void ProgramWindows::setStyleWord(NativeHandle handle, std::uint32_t style) {
    if (SkinnedWindow* target = fromHandle(handle)) target->setStyleWord(style);
}

void ProgramWindows::setOpacity(NativeHandle handle, int alpha) {
    // Without window opacity (Wayland) the window shows opaque at once: the fade-in is the only
    // caller, and an opaque window is where it ends.
    if (!windowsystem::hasWindowOpacity()) return;
    if (SkinnedWindow* target = fromHandle(handle)) {
        target->setWindowOpacity(std::clamp(alpha, 0, 255) / 255.0);
    }
}

bool ProgramWindows::setMask(NativeHandle handle, const WindowShape& shape, bool redraw) {
    SkinnedWindow* target = fromHandle(handle);
    if (target == nullptr) return false;
    target->setShape(shape);
    if (redraw) target->update();
    return true;
}

}  // namespace lanpo::qt::windows
