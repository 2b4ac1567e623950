/*
 * Maps control definitions to accessibility roles and decides which controls a screen reader is
 * shown. isExposed walks the window's controls in definition order up to the control itself, so
 * only controls listed earlier can hide it.
 */
#include "platform/qt/accessibility/AccessibleRoles.h"

namespace lanpo::qt::accessibility {

namespace {

// These kinds draw nothing on the window, so they never hide another control.
bool hasFace(ControlKind kind) {
    return kind != ControlKind::Timer && kind != ControlKind::PopupMenu &&
           kind != ControlKind::MenuSkin && kind != ControlKind::FileDialog;
}

// True when lower lies wholly inside upper, edges included: upper at 0,0 sized 100x20 covers lower
// at 10,5 sized 90x15, since 10+90 = 100 ≤ 100.
bool covers(const Rect& upper, const Rect& lower) {
    return upper.left <= lower.left && upper.top <= lower.top &&
           upper.left + upper.width >= lower.left + lower.width &&
           upper.top + upper.height >= lower.top + lower.height;
}

}  // namespace

QAccessible::Role controlRole(const ControlDefinition& control) {
    switch (control.kind) {
        case ControlKind::Canvas:
            return control.paintedButtons.empty() ? QAccessible::Canvas : kTitleBarRole;
        case ControlKind::Browser:
            return QAccessible::Client;
        case ControlKind::GraphicButton:
        case ControlKind::PushButton:
            return QAccessible::PushButton;
        case ControlKind::Label:
            return QAccessible::StaticText;
        case ControlKind::ComboBox:
            return QAccessible::ComboBox;
        case ControlKind::ProgressBar:
            return QAccessible::ProgressBar;
        case ControlKind::EditBox:
            return QAccessible::EditableText;
        case ControlKind::PictureBox:
        case ControlKind::Timer:
        case ControlKind::PopupMenu:
        case ControlKind::MenuSkin:
        case ControlKind::FileDialog:
            return QAccessible::NoRole;
    }
    return QAccessible::NoRole;
}

QAccessible::Role windowRole(bool ownedByAnotherWindow) {
    return ownedByAnotherWindow ? QAccessible::Dialog : QAccessible::Window;
}

bool isExposed(const WindowDefinition& window, const ControlDefinition& control) {
    if (controlRole(control) == QAccessible::NoRole) return false;
    for (const ControlDefinition& other : window.controls) {
        if (&other == &control) return true;
        // Only a control with no container can hide one; a control placed in a container never
        // hides another.
        if (hasFace(other.kind) && other.container.empty() && covers(other.rect, control.rect)) {
            return false;
        }
    }
    // Reached only when the control is not an element of window.controls; it then counts as
    // exposed.
    return true;
}

}  // namespace lanpo::qt::accessibility
