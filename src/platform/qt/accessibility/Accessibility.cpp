#include "platform/qt/accessibility/Accessibility.h"

#include <QAccessible>
#include <QCoreApplication>

#include "platform/qt/accessibility/AccessibleApplication.h"
#include "platform/qt/accessibility/AccessibleTitleBar.h"
#include "platform/qt/accessibility/AccessibleWindow.h"
#include "platform/qt/controls/CanvasWidget.h"
#include "platform/qt/windows/SkinnedWindow.h"

namespace lanpo::qt::accessibility {

namespace {

// Qt asks once per class of the object, from the most derived one up; the first answer
// counts. The casts go by meta-object: the browser engine's objects carry no RTTI.
QAccessibleInterface* programInterface(const QString& /*className*/, QObject* object) {
    if (object == nullptr) return nullptr;
    if (object == QCoreApplication::instance()) return new AccessibleApplication;
    if (auto* window = qobject_cast<windows::SkinnedWindow*>(object)) {
        return new AccessibleWindow(window);
    }
    if (auto* canvas = qobject_cast<controls::CanvasWidget*>(object)) {
        return new AccessibleTitleBar(canvas);
    }
    return nullptr;
}

}  // namespace

void installAccessibility() { QAccessible::installFactory(&programInterface); }

}  // namespace lanpo::qt::accessibility
