#pragma once

#include <QPointer>
#include <string>
#include <string_view>

namespace lanpo::qt::controls {
class CanvasWidget;
}  // namespace lanpo::qt::controls

namespace lanpo::qt::windows {

class SkinnedWindow;

// Finds canvases by window and name, remembering the last one found: the title bar's
// effects address the same canvas hundreds of times in a row.
class CanvasLookup {
public:
    controls::CanvasWidget* find(SkinnedWindow* window, std::string_view name);

private:
    QPointer<SkinnedWindow> m_window;
    std::string m_name;
    QPointer<controls::CanvasWidget> m_canvas;
};

}  // namespace lanpo::qt::windows
