#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QString>
#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "platform/BrowserTexts.h"
#include "platform/Platform.h"
#include "platform/WindowDefinition.h"
#include "platform/qt/HandleTable.h"
#include "platform/qt/browser/BrowserContext.h"
#include "platform/qt/tray/TrayIcons.h"
#include "platform/qt/windows/CanvasLookup.h"
#include "platform/qt/windows/ControlAccess.h"
#include "platform/qt/windows/EventLoops.h"
#include "platform/qt/windows/ProgramWindows.h"
#include "platform/qt/windows/WindowShape.h"

namespace lanpo::qt {

namespace controls {
class CanvasWidget;
}  // namespace controls
namespace sound {
class Sound;
}  // namespace sound
namespace windows {
class SkinnedWindow;
}  // namespace windows

// The platform operations on Qt: windows built from their definitions, the notification
// area, menus, the canvas, the shell and sound. The pieces it holds do the work (the
// windows, their event loops, the tray icons, the handle tables, the controls' properties);
// here are the program's life cycle and the calls that pass straight to Qt.
class QtPlatform : public Platform {
public:
    // What the program tells the platform.
    struct Setup {
        // Its windows, by id: the platform builds each from its definition.
        WindowDefinitions definitions;
        // The service's web host (it may carry a port): the browsers' start paths are on it.
        QString webHost;
        BrowserTexts browserTexts;
        // The window whose tray icon tells the user what became of the pages' downloads.
        WindowId downloadNotesWindow;
    };

    QtPlatform(std::unique_ptr<DownloadService> downloads, Setup setup);
    ~QtPlatform() override;

    int exitCode() const { return m_exitCode; }
    // Destroys every window that is left, before the application object goes away.
    void shutdown();
    // Hands a request from outside the program to see `window` to its handlers, unless the
    // window is gone or the program is ending.
    void requestRaise(WindowId window);
    // Hands a command from outside the program (a desktop entry's action) to the window's
    // handlers as if `item` had been chosen from its menu. It runs on a later turn of the
    // event loop, so that whoever asked is answered first, and only once the program's
    // start-up is over: one that comes sooner is kept until then.
    void requestMenuCommand(WindowId window, std::string item);
    // Called with every browser view once created, before it loads its page.
    void setViewCreatedHandler(browser::BrowserContext::ViewCreatedHandler handler);

    void registerProgramEnd(void (*routine)()) override;
    void runEventLoop() override;
    void endProgram(int code) override;

    void setWindowEvents(WindowId window, WindowEvents* events) override;
    void loadWindow(WindowId window, std::optional<WindowId> owner, bool modal) override;
    void destroyWindow(WindowId window) override;
    bool isLoaded(WindowId window) const override;
    NativeHandle nativeHandle(WindowId window) override;
    int width(WindowId window) const override;
    int height(WindowId window) const override;
    bool isVisible(WindowId window) const override;
    void setVisible(WindowId window, bool visible) override;
    WindowState windowState(WindowId window) const override;
    void setWindowState(WindowId window, WindowState state) override;

    std::uint32_t windowStyle(NativeHandle window) override;
    void setWindowStyle(NativeHandle window, std::uint32_t style) override;
    void setOpacity(NativeHandle window, int alpha) override;
    RegionHandle createRoundRectRegion(int left, int top, int right, int bottom, int ellipseWidth,
                                       int ellipseHeight) override;
    bool setWindowRegion(NativeHandle window, RegionHandle region, bool redraw) override;
    void deleteRegion(RegionHandle region) override;
    void beginSystemMove(WindowId window) override;

    void setTrayIcon(WindowId window, const Bytes& iconFile, std::string_view tooltip) override;
    void popupMenu(WindowId window, std::string_view menu, MenuOrigin origin) override;
    void showTrayMessage(WindowId window, std::string_view title, std::string_view text) override;

    void wait(int ms) override;
    void pause(int ms) override;
    std::int64_t tickCount() const override;

    int canvasScale(const ControlRef& canvas) override;
    ColorRef readPixel(const ControlRef& canvas, int x, int y) override;
    void writePixel(const ControlRef& canvas, int x, int y, ColorRef color) override;
    void restoreRect(const ControlRef& canvas, int left, int top, int width, int height) override;
    PictureHandle pictureFromAsset(Asset which) override;
    void releasePicture(PictureHandle picture) override;
    void drawPicture(const ControlRef& canvas, PictureHandle picture, int left, int top,
                     ColorRef transparent) override;
    Bytes captureCanvas(const ControlRef& canvas) override;
    void setCanvasBackground(const ControlRef& canvas, const Bytes& imageFile) override;

    std::string caption(const ControlRef& control) const override;
    void setCaption(const ControlRef& control, std::string_view text) override;
    int position(const ControlRef& progressBar) const override;
    void setPosition(const ControlRef& progressBar, int position) override;
    void setDisabled(const ControlRef& control, bool disabled) override;
    void setTimerInterval(const ControlRef& timer, int ms) override;
    int selectedItemValue(const ControlRef& comboBox) const override;
    void setVisualStyle(int value) override;

    void openUrl(std::string_view url) override;
    bool openFile(std::string_view path) override;
    std::string specialFolderPath(SpecialFolder folder) override;
    std::int64_t fileSize(std::string_view path) override;
    void removeLeftPartFiles(std::string_view targetPath) override;
    void playSound(const Bytes& wavFile) override;

    Bytes asset(Asset which) const override;
    DownloadService& downloads() override;

    // For tests and tools that look inside a running window.
    windows::SkinnedWindow* window(WindowId window) const;

private:
    controls::CanvasWidget* canvas(const ControlRef& ref);
    void menuChosen(WindowId window, std::string_view item);
    void runOutsideCommandSoon();
    // Every loop returns and no new one starts: the program is on its way out.
    void beginEnd();

    // First, so that it goes last: the browser engine wants every page gone before the
    // profile.
    browser::BrowserContext m_browsers;
    std::unique_ptr<DownloadService> m_downloads;
    windows::EventLoops m_loops;
    WindowDefinitions m_definitions;
    windows::ProgramWindows m_windows;
    std::unique_ptr<tray::TrayIcons> m_trayIcons;
    HandleCounter m_handles;
    HandleTable<windows::WindowShape> m_regions{m_handles};
    HandleTable<QImage> m_pictures{m_handles};
    windows::CanvasLookup m_canvases;
    QElapsedTimer m_clock;
    void (*m_programEnd)() = nullptr;
    bool m_programEndRan = false;
    int m_exitCode = 0;
    std::unique_ptr<sound::Sound> m_sound;
    // Commands from outside that wait for their turn, the oldest first.
    std::deque<std::pair<WindowId, std::string>> m_outsideCommands;
    bool m_startUpOver = false;
    // The context of their turns: none runs once the platform is gone.
    QObject m_turns;
};

}  // namespace lanpo::qt
