/*
 * Remembers the last window, name and canvas found, so a repeated lookup of the same pair skips
 * the window's search.
 */
#include "platform/qt/windows/CanvasLookup.h"

#include "platform/qt/controls/CanvasWidget.h"
#include "platform/qt/windows/SkinnedWindow.h"

namespace lanpo::qt::windows {

controls::CanvasWidget* CanvasLookup::find(SkinnedWindow* window, std::string_view name) {
    if (window == nullptr) return nullptr;
    if (window != m_window || name != m_name) {
        m_window = window;
        m_name = name;
        // A failed lookup is remembered too.
        m_canvas = window->controlAs<controls::CanvasWidget>(name);
    }
    return m_canvas;
}

}  // namespace lanpo::qt::windows
