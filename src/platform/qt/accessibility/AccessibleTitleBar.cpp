/*
 * Gives a canvas widget an accessibility interface. A canvas with painted buttons becomes a title
 * bar whose children are one AccessiblePaintedButton per button. Button interfaces are registered
 * with Qt lazily in buttons(), and every child lookup goes through that list of ids, so index i
 * maps to painted button i. A painted button holds only a guarded canvas pointer and its index;
 * each query checks isValid first, and a press is queued to the canvas's thread.
 */
#include "platform/qt/accessibility/AccessibleTitleBar.h"

#include <QMetaObject>
#include <QWindow>

#include "platform/qt/accessibility/AccessibleRoles.h"
#include "platform/qt/controls/CanvasWidget.h"

namespace lanpo::qt::accessibility {

AccessibleTitleBar::AccessibleTitleBar(controls::CanvasWidget* canvas)
    : QAccessibleWidget(canvas, QAccessible::Canvas) {}

controls::CanvasWidget* AccessibleTitleBar::canvas() const {
    return static_cast<controls::CanvasWidget*>(widget());
}

const QList<QAccessible::Id>& AccessibleTitleBar::buttons() const {
    const std::size_t count = canvas()->paintedButtons().size();
    // The list only grows. With 2 registered and 3 painted buttons, one interface is added, for
    // index 2. If the canvas later has fewer buttons, the extra ids stay and their interfaces
    // report invalid.
    for (auto i = static_cast<std::size_t>(m_buttons.size()); i < count; ++i) {
        m_buttons.append(QAccessible::registerAccessibleInterface(
            new AccessiblePaintedButton(canvas(), static_cast<int>(i))));
    }
    return m_buttons;
}

QAccessible::Role AccessibleTitleBar::role() const {
    return canvas()->paintedButtons().empty() ? QAccessible::Canvas : kTitleBarRole;
}

QString AccessibleTitleBar::text(QAccessible::Text t) const {
    // An unnamed title bar takes its window's title; a plain canvas, or one given an accessible
    // name, keeps the widget's text.
    if (t == QAccessible::Name && role() == kTitleBarRole && widget()->accessibleName().isEmpty()) {
        return widget()->window()->windowTitle();
    }
    return QAccessibleWidget::text(t);
}

QAccessibleInterface* AccessibleTitleBar::focusChild() const {
    // child() turns an out-of-range index from focusedButton into null.
    return child(canvas()->focusedButton());
}

QAccessibleInterface* AccessibleTitleBar::childAt(int x, int y) const {
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface* button = child(i);
        if (button->rect().contains(x, y)) return button;
    }
    return nullptr;
}

int AccessibleTitleBar::childCount() const { return static_cast<int>(buttons().size()); }

QAccessibleInterface* AccessibleTitleBar::child(int index) const {
    const QList<QAccessible::Id>& ids = buttons();
    if (index < 0 || index >= ids.size()) return nullptr;
    return QAccessible::accessibleInterface(ids.at(index));
}

int AccessibleTitleBar::indexOfChild(const QAccessibleInterface* child) const {
    const QList<QAccessible::Id>& ids = buttons();
    for (int i = 0; i < ids.size(); ++i) {
        // Compared by pointer with the registered interfaces; -1 when the child is not one of
        // these buttons.
        if (QAccessible::accessibleInterface(ids.at(i)) == child) return i;
    }
    return -1;
}

AccessiblePaintedButton::AccessiblePaintedButton(controls::CanvasWidget* canvas, int index)
    : m_canvas(canvas), m_index(index) {}

bool AccessiblePaintedButton::isValid() const {
    // The guarded pointer turns null when the canvas is destroyed, and the index must still name a
    // button, so a shrunk button list invalidates the interface.
    return m_canvas != nullptr &&
           static_cast<std::size_t>(m_index) < m_canvas->paintedButtons().size();
}

QWindow* AccessiblePaintedButton::window() const {
    return isValid() ? m_canvas->window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessiblePaintedButton::parent() const {
    return isValid() ? QAccessible::queryAccessibleInterface(m_canvas.data()) : nullptr;
}

QString AccessiblePaintedButton::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || !isValid()) return {};
    return m_canvas->paintedButtons().at(static_cast<std::size_t>(m_index)).name;
}

QRect AccessiblePaintedButton::rect() const {
    if (!isValid()) return {};
    const QRect area = m_canvas->paintedButtons().at(static_cast<std::size_t>(m_index)).rect;
    // The button rectangle is in canvas coordinates; only its top-left corner is mapped to the
    // screen, and the size is kept.
    return {m_canvas->mapToGlobal(area.topLeft()), area.size()};
}

QAccessible::State AccessiblePaintedButton::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.focusable = true;
    state.focused = m_canvas->focusedButton() == m_index;
    state.invisible = !m_canvas->isVisible();
    return state;
}

void* AccessiblePaintedButton::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
}

QStringList AccessiblePaintedButton::actionNames() const { return {pressAction()}; }

// The press runs after the screen reader's request has been answered: a click may open a
// modal dialog, whose loop would otherwise hold the answer back.
void AccessiblePaintedButton::doAction(const QString& actionName) {
    if (actionName != pressAction() || !isValid()) return;
    QMetaObject::invokeMethod(
        m_canvas.data(),
        [canvas = m_canvas, index = m_index] {
            // Checked again because the canvas may be gone by the time the queued call runs.
            if (canvas != nullptr) canvas->pressPaintedButton(index);
        },
        Qt::QueuedConnection);
}

}  // namespace lanpo::qt::accessibility
