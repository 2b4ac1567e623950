#pragma once

#include <QObject>
#include <QString>

#include "ui/WindowDefinition.h"

namespace lanpo::qt {

class SkinnedWindow;

// Creates one control of `window` from its definition and connects the events it reports
// to the window's handlers. Returns nullptr for components that have no run-time object
// (the menu skin and the file dialog live in their definitions only).
QObject* createControl(const ui::ControlDefinition& definition, SkinnedWindow& window,
                       const QString& webHost);

}  // namespace lanpo::qt
