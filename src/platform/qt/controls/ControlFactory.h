#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include "platform/WindowDefinition.h"
#include "platform/WindowEvents.h"

namespace lanpo::qt::browser {
class BrowserContext;
}  // namespace lanpo::qt::browser

namespace lanpo::qt::controls {

// Creates one control of `window` from its definition and connects the events it reports
// to the window's handlers, `events`, which live as long as the window. Returns nullptr for
// components that have no run-time object (the menu skin and the file dialog live in their
// definitions only).
QObject* createControl(const ControlDefinition& definition, QWidget& window, WindowEvents& events,
                       browser::BrowserContext& browsers);

}  // namespace lanpo::qt::controls
