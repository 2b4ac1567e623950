#pragma once

#include <QPointer>
#include <string>
#include <string_view>

namespace lanpo::qt::windows {
class SkinnedWindow;
}  // namespace lanpo::qt::windows

namespace lanpo::qt::controls {

class CanvasWidget;

// Finds canvases by window and name, remembering the last one found: the title bar's
// effects address the same canvas hundreds of times in a row.
class CanvasLookup {
public:
    CanvasWidget* find(windows::SkinnedWindow* window, std::string_view name);

private:
    QPointer<windows::SkinnedWindow> m_window;
    std::string m_name;
    QPointer<CanvasWidget> m_canvas;
};

}  // namespace lanpo::qt::controls
