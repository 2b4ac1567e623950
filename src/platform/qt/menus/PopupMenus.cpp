#include "platform/qt/menus/PopupMenus.h"

#include <QAction>
#include <QTimer>
#include <algorithm>

#include "platform/qt/Conversions.h"
#include "platform/qt/menus/MenuIconSheet.h"
#include "platform/qt/menus/MenuSkinStyle.h"

namespace lanpo::qt::menus {

std::unique_ptr<QMenu> buildPopupMenu(const ControlDefinition& menu, const MenuSkin* skin) {
    auto popup = std::make_unique<QMenu>();
    // Qt would drop the separator the menu starts with; the menu shows all its entries.
    popup->setSeparatorsCollapsible(false);
    std::optional<MenuIconSheet> icons;
    if (skin != nullptr) {
        applyMenuSkin(*popup, *skin);
        icons.emplace(*skin);
    }
    for (std::size_t i = 0; i < menu.menu.size(); ++i) {
        const MenuItem& item = menu.menu[i];
        QAction* action = nullptr;
        if (item.caption == "-") {
            action = popup->addSeparator();
            // An enabled separator closes the menu when clicked; this one just stays put.
            action->setEnabled(false);
        } else {
            action = popup->addAction(toQString(item.caption));
            if (icons) action->setIcon(icons->icon(item.icon));
        }
        action->setData(static_cast<int>(i));
    }
    return popup;
}

const MenuSkin* menuSkinOf(const WindowDefinition& window) {
    const MenuSkin* skin = nullptr;
    for (const ControlDefinition& control : window.controls) {
        if (control.skin) skin = &*control.skin;
    }
    return skin;
}

std::optional<std::string> execPopupMenu(const ControlDefinition& menu, const MenuSkin* skin,
                                         const MenuPlace& place) {
    const std::unique_ptr<QMenu> popup = buildPopupMenu(menu, skin);
    if (place.firstCommandActive) {
        // Once shown: showing sets no item active. Made active this way, the item is also
        // told to screen readers as the focus, as the arrows' items are.
        QTimer::singleShot(0, popup.get(), [shown = popup.get()] {
            const QList<QAction*> actions = shown->actions();
            const auto first = std::ranges::find_if(
                actions, [](const QAction* a) { return !a->isSeparator() && a->isEnabled(); });
            if (first != actions.end()) shown->setActiveAction(*first);
        });
    }
    const QAction* chosen = popup->exec(place.at);
    if (chosen == nullptr || chosen->isSeparator()) return std::nullopt;
    const auto index = static_cast<std::size_t>(chosen->data().toInt());
    return std::string(menu.menu.at(index).caption);
}

}  // namespace lanpo::qt::menus
