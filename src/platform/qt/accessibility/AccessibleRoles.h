#pragma once
// What a screen reader is told of the windows and controls built from definitions.

#include <QAccessible>

#include "platform/WindowDefinition.h"

namespace lanpo::qt::accessibility {

// The role of a control; NoRole for what a screen reader passes over: pictures that are
// decoration and the components without a face (timers, menus, the menu skin, the file
// dialog). A canvas with buttons painted on it is a title bar, which screen readers know as a
// panel (as the title bars toolkits draw inside windows); Qt's title-bar role reaches them as
// a text.
inline constexpr QAccessible::Role kTitleBarRole = QAccessible::Grouping;
QAccessible::Role controlRole(const ControlDefinition& control);

// A window owned by another one is a dialog; the others are frames.
QAccessible::Role windowRole(bool ownedByAnotherWindow);

// Whether a screen reader finds the control: it has a role, and no control with a face
// listed before it (so lying above it) covers it whole, as the one a user never sees.
bool isExposed(const WindowDefinition& window, const ControlDefinition& control);

}  // namespace lanpo::qt::accessibility
