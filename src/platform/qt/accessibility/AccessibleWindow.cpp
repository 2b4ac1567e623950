/*
 * Presents a skinned window to screen readers as a dialog when its window type is Dialog, and
 * otherwise as a window, with modality added to its state. Its children are the controls that
 * isExposed accepts. They are recomputed on every query and ordered top to bottom, then left to
 * right.
 */
#include "platform/qt/accessibility/AccessibleWindow.h"

#include <algorithm>

#include "platform/qt/Conversions.h"
#include "platform/qt/accessibility/AccessibleRoles.h"
#include "platform/qt/windows/SkinnedWindow.h"

namespace lanpo::qt::accessibility {

AccessibleWindow::AccessibleWindow(windows::SkinnedWindow* window)
    : QAccessibleWidget(window, windowRole(window->windowType() == Qt::Dialog)) {}

windows::SkinnedWindow* AccessibleWindow::skinnedWindow() const {
    return static_cast<windows::SkinnedWindow*>(widget());
}

QAccessible::State AccessibleWindow::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.modal = widget()->isModal();
    return state;
}

QList<QWidget*> AccessibleWindow::exposedControls() const {
    const windows::SkinnedWindow* window = skinnedWindow();
    const WindowDefinition& definition = window->definition();
    QList<QWidget*> controls;
    for (const ControlDefinition& control : definition.controls) {
        // A control that has no object, or whose object is not a widget, is skipped.
        auto* widget = qobject_cast<QWidget*>(window->control(control.name));
        if (widget != nullptr && isExposed(definition, control)) controls.append(widget);
    }
    // The sort is stable, so controls at the same position keep their definition order; (y 10, x
    // 50) comes before (y 20, x 0).
    std::ranges::stable_sort(controls, [](const QWidget* a, const QWidget* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    return controls;
}

int AccessibleWindow::childCount() const { return static_cast<int>(exposedControls().size()); }

QAccessibleInterface* AccessibleWindow::child(int index) const {
    const QList<QWidget*> controls = exposedControls();
    if (index < 0 || index >= controls.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(controls.at(index));
}

int AccessibleWindow::indexOfChild(const QAccessibleInterface* child) const {
    if (child == nullptr) return -1;
    // -1 when the child's object is not one of the exposed controls.
    return static_cast<int>(exposedControls().indexOf(qobject_cast<QWidget*>(child->object())));
}

}  // namespace lanpo::qt::accessibility
