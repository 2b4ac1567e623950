/*
 * Makes the application the root of the accessibility tree, with its top-level widgets as
 * children. windows() rebuilds that list on every call, so child, childCount, childAt and
 * indexOfChild each walk Qt's top-level windows afresh and use one order. For focus, an active
 * popup comes before the focus window.
 */
#include "platform/qt/accessibility/AccessibleApplication.h"

#include <QApplication>
#include <QMenu>
#include <QWindow>

namespace lanpo::qt::accessibility {

QObjectList AccessibleApplication::windows() {
    QObjectList list;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->type() == Qt::Desktop) continue;
        const QAccessibleInterface* root = window->accessibleRoot();
        // Every window of the program is a widget's; the engine's are not.
        auto* widget = root != nullptr ? qobject_cast<QWidget*>(root->object()) : nullptr;
        if (widget == nullptr) continue;
        // A popup is listed only when it is a visible menu; other popups are left out.
        if (window->type() == Qt::Popup &&
            (qobject_cast<QMenu*>(widget) == nullptr || !widget->isVisible())) {
            continue;
        }
        list.append(widget);
    }
    return list;
}

QObject* AccessibleApplication::object() const { return qApp; }

QAccessibleInterface* AccessibleApplication::focusChild() const {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return QAccessible::queryAccessibleInterface(popup);
    }
    QWindow* focused = QGuiApplication::focusWindow();
    return focused != nullptr ? focused->accessibleRoot() : nullptr;
}

QAccessibleInterface* AccessibleApplication::childAt(int x, int y) const {
    // Returns the first listed window whose screen rectangle holds the point, whatever window lies
    // on top there.
    for (QObject* object : windows()) {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(object);
        if (window != nullptr && window->rect().contains(x, y)) return window;
    }
    return nullptr;
}

QAccessibleInterface* AccessibleApplication::child(int index) const {
    const QObjectList list = windows();
    if (index < 0 || index >= list.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(list.at(index));
}

int AccessibleApplication::childCount() const { return static_cast<int>(windows().size()); }

int AccessibleApplication::indexOfChild(const QAccessibleInterface* child) const {
    if (child == nullptr) return -1;
    // indexOf gives -1 when the child's object is not among the listed windows.
    return static_cast<int>(windows().indexOf(child->object()));
}

QString AccessibleApplication::text(QAccessible::Text t) const {
    switch (t) {
        case QAccessible::Name:
            return QGuiApplication::applicationName();
        case QAccessible::Description:
            return QCoreApplication::applicationFilePath();
        default:
            return {};
    }
}

}  // namespace lanpo::qt::accessibility
