/*
 * Shows a definition's menu at the pointer and waits until it closes. Captions of "-" become
 * separators. It returns the chosen action's text, or nothing when dismissed, so duplicate
 * captions cannot be told apart.
 */
#include "platform/qt/PopupMenus.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include "platform/qt/Conversions.h"

namespace lanpo::qt {

std::optional<std::string> execPopupMenu(const ui::ControlDefinition& menu,
                                         const ui::MenuSkin* /*skin*/) {
    QMenu popup;
    for (const ui::MenuItem& item : menu.menu) {
        if (item.caption == "-") {
            popup.addSeparator();
        } else {
            popup.addAction(toQString(item.caption));
        }
    }
    const QAction* chosen = popup.exec(QCursor::pos());
    if (chosen == nullptr) return std::nullopt;
    return toStdString(chosen->text());
}

}  // namespace lanpo::qt
