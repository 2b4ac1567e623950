#include "platform/qt/controls/CanvasLookup.h"

#include "platform/qt/controls/CanvasWidget.h"
#include "platform/qt/windows/SkinnedWindow.h"

namespace lanpo::qt::controls {

CanvasWidget* CanvasLookup::find(windows::SkinnedWindow* window, std::string_view name) {
    if (window == nullptr) return nullptr;
    if (window != m_window || name != m_name) {
        m_window = window;
        m_name = name;
        m_canvas = window->controlAs<CanvasWidget>(name);
    }
    return m_canvas;
}

}  // namespace lanpo::qt::controls
