#include "platform/qt/tray/TrayIcons.h"

#include <QAction>
#include <QMenu>
#include <QMetaObject>

#include "platform/qt/Conversions.h"
#include "platform/qt/images/ImageLoading.h"
#include "platform/qt/menus/PopupMenus.h"
#include "platform/qt/tray/TrayOperationCodes.h"

namespace lanpo::qt::tray {

namespace {

// The menu the window's handlers open from its tray icon, as its definition names it; none
// for a window without one.
const ControlDefinition* trayMenuOf(const WindowDefinition& definition) {
    return definition.trayMenu.empty() ? nullptr : definition.control(definition.trayMenu);
}

void deleteLater(const auto& shown) {
    // The icon first: its D-Bus menu still points at the menu until it goes.
    shown.icon->deleteLater();
    if (shown.hostMenu != nullptr) shown.hostMenu->deleteLater();
}

void deleteNow(const auto& shown) {
    delete shown.icon;
    delete shown.hostMenu;
}

}  // namespace

TrayIcons::TrayIcons(WindowDefinitions definitions, ActivationHandler onActivated,
                     MenuHandler onMenuChosen, HostProbe probeHost)
    : m_definitions(definitions),
      m_onActivated(std::move(onActivated)),
      m_onMenuChosen(std::move(onMenuChosen)),
      m_probeHost(std::move(probeHost)) {}

TrayIcons::~TrayIcons() { removeAll(); }

const TrayHost& TrayIcons::host() {
    if (!m_host) m_host = m_probeHost ? m_probeHost() : TrayHost{};
    return *m_host;
}

QSystemTrayIcon* TrayIcons::icon(WindowId window) const {
    const auto it = m_icons.find(window);
    return it == m_icons.end() ? nullptr : it->second.icon;
}

bool TrayIcons::carriesHostMenu(WindowId window) const {
    const auto it = m_icons.find(window);
    return it != m_icons.end() && it->second.hostMenu != nullptr;
}

bool TrayIcons::leavesMenuToHost(WindowId window) const {
    // An icon exists, so the host was probed.
    return carriesHostMenu(window) && !m_host->ownMenuAtPointer;
}

bool TrayIcons::isShown(WindowId window, const QSystemTrayIcon* icon) const {
    return this->icon(window) == icon;
}

// Putting an icon in the tray takes a few milliseconds of talk with the host (and the
// session bus's connection, the first time), and the program's first icon is set right
// before the splash is shown: a window's first icon is made on the next turn of the event
// loop, once the splash is on its way to the screen. Later settings before that turn only
// change what it will show.
void TrayIcons::set(WindowId window, const Bytes& iconFile, std::string_view tooltip) {
    if (m_icons.contains(window)) return show(window, iconFile, tooltip);
    const bool queued = m_wanted.contains(window);
    m_wanted[window] = {iconFile, std::string(tooltip)};
    if (queued) return;
    QMetaObject::invokeMethod(
        &m_turns, [this, window] { makeWanted(window); }, Qt::QueuedConnection);
}

// The icon wanted for the window, unless it was taken away before its turn came.
void TrayIcons::makeWanted(WindowId window) {
    const auto it = m_wanted.find(window);
    if (it == m_wanted.end()) return;
    const Wanted wanted = std::move(it->second);
    m_wanted.erase(it);
    show(window, wanted.iconFile, wanted.tooltip);
}

void TrayIcons::show(WindowId window, const Bytes& iconFile, std::string_view tooltip) {
    // Without a tray to reach, the window stays reachable through a second start.
    if (host().kind == TrayHostKind::None) return;
    Shown& shown = m_icons[window];
    if (shown.icon == nullptr) {
        const bool menuInHost = host().menuInHost;
        QSystemTrayIcon* icon = new QSystemTrayIcon();
        shown.icon = icon;
        QObject::connect(icon, &QSystemTrayIcon::activated, icon,
                         [this, window, icon](QSystemTrayIcon::ActivationReason reason) {
                             report(window, icon, reason);
                         });
        // Before the icon is shown: the host reads the menu as soon as the icon registers.
        if (menuInHost) attachHostMenu(window, shown);
    }
    // The updater sets its icon again with every tooltip, once a second: decode it only
    // when the picture really changes.
    if (shown.iconFile != iconFile) {
        shown.icon->setIcon(images::iconFromIcoBytes(iconFile));
        shown.iconFile = iconFile;
    }
    shown.icon->setToolTip(toQString(tooltip));
    shown.icon->show();
}

// The same entries as the skinned menu, with the skin's icons; Qt exports the menu's
// actions over the com.canonical.dbusmenu protocol. A chosen entry reports its caption,
// as a choice in the skinned menu does.
void TrayIcons::attachHostMenu(WindowId window, Shown& shown) {
    const WindowDefinition& definition = m_definitions(window);
    const ControlDefinition* menu = trayMenuOf(definition);
    if (menu == nullptr) return;
    shown.hostMenu = menus::buildPopupMenu(*menu, menus::menuSkinOf(definition)).release();
    QSystemTrayIcon* icon = shown.icon;
    QObject::connect(shown.hostMenu, &QMenu::triggered, icon,
                     [this, window, icon, menu](const QAction* action) {
                         const int index = action->data().toInt();
                         if (index < 0 || static_cast<std::size_t>(index) >= menu->menu.size()) {
                             return;
                         }
                         const std::string_view item = menu->menu[index].caption;
                         deliver(window, icon, [this, window, item] {
                             if (m_onMenuChosen) m_onMenuChosen(window, item);
                         });
                     });
    icon->setContextMenu(shown.hostMenu);
}

void TrayIcons::showMessage(WindowId window, std::string_view title, std::string_view text) {
    const auto it = m_icons.find(window);
    if (it == m_icons.end() || it->second.icon == nullptr) return;
    it->second.icon->showMessage(toQString(title), toQString(text));
}

void TrayIcons::report(WindowId window, QSystemTrayIcon* icon,
                       QSystemTrayIcon::ActivationReason reason) {
    std::vector<int> codes = trayOperationCodes(host().kind, reason);
    if (codes.empty() || !m_onActivated) return;
    deliver(window, icon, [this, window, icon, codes = std::move(codes)] {
        for (const int code : codes) {
            // A handler of an earlier code may have ended the window.
            if (!isShown(window, icon)) return;
            m_onActivated(window, code);
        }
    });
}

// On an XEmbed tray the handler runs at once, inside the icon's own mouse handler, as the
// pointer's events arrive there. A StatusNotifier host waits for the answer to its D-Bus
// call until the slot that took it returns, and a handler may run a menu or a dialog for
// many seconds: there the handler runs once the event loop has sent the answer. By then
// the icon may have been taken away; it then reports nothing.
void TrayIcons::deliver(WindowId window, QSystemTrayIcon* icon, std::function<void()> handler) {
    if (host().kind == TrayHostKind::XEmbed) {
        runHandler(handler);
        return;
    }
    // The icon as context: a deleted icon's queued handler is dropped with it.
    QMetaObject::invokeMethod(
        icon,
        [this, window, icon, handler = std::move(handler)] {
            if (isShown(window, icon)) runHandler(handler);
        },
        Qt::QueuedConnection);
}

void TrayIcons::runHandler(const std::function<void()>& handler) {
    ++m_handlersRunning;
    handler();
    --m_handlersRunning;
    if (m_handlersRunning == 0) deleteRetired();
}

void TrayIcons::remove(WindowId window) {
    m_wanted.erase(window);
    const auto it = m_icons.find(window);
    if (it == m_icons.end()) return;
    // Not hidden here: hiding destroys the icon's own window at once, and this may run
    // inside that window's mouse handler (a tray menu command that ends the window). While
    // a tray handler is on the stack (its menu runs a nested loop) the icon waits until the
    // outermost one has returned; otherwise it goes once this handler has returned.
    const Shown shown = it->second;
    m_icons.erase(it);
    shown.icon->disconnect();
    if (shown.hostMenu != nullptr) shown.hostMenu->disconnect(shown.icon);
    if (m_handlersRunning > 0) {
        m_retired.push_back(shown);
    } else {
        deleteLater(shown);
    }
}

void TrayIcons::deleteRetired() {
    for (const Shown& shown : m_retired) deleteLater(shown);
    m_retired.clear();
}

void TrayIcons::removeAll() {
    m_wanted.clear();
    for (const Shown& shown : m_retired) deleteNow(shown);
    m_retired.clear();
    for (const auto& [window, shown] : m_icons) deleteNow(shown);
    m_icons.clear();
}

}  // namespace lanpo::qt::tray
