#pragma once
// The operations the handlers of shell/, chrome/ and updater/ ask of the outside world.
// Handlers never touch Qt, the OS, libcurl or the sound system directly: they call these,
// so that the logic can be driven by a recording fake in unit tests and by the Qt
// implementation (platform/qt) in the real program.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Types.h"

namespace lanpo {

class WindowEvents;
class DownloadService;

class Platform {
public:
    virtual ~Platform() = default;

    // --- program life cycle ---
    virtual void registerProgramEnd(void (*routine)()) = 0;
    // Dispatches window events until MainWindow has been closed or endProgram was called.
    virtual void runEventLoop() = 0;
    // Runs the program-end routine (once), then winds everything down so that the process
    // exits with `code`. Returns to the caller; every wait and modal loop returns at once
    // from then on.
    virtual void endProgram(int code) = 0;

    // --- windows ---
    virtual void setWindowEvents(WindowId window, WindowEvents* events) = 0;
    // Creates the window from its definition if it is not loaded yet (raising its created
    // event), shows it and brings it to the front. Modal: the owner takes no input and the
    // call returns when the window has been destroyed.
    virtual void loadWindow(WindowId window, std::optional<WindowId> owner, bool modal) = 0;
    virtual void destroyWindow(WindowId window) = 0;
    virtual bool isLoaded(WindowId window) const = 0;
    virtual NativeHandle nativeHandle(WindowId window) = 0;
    virtual int width(WindowId window) const = 0;
    virtual int height(WindowId window) const = 0;
    virtual bool isVisible(WindowId window) const = 0;
    virtual void setVisible(WindowId window, bool visible) = 0;
    virtual WindowState windowState(WindowId window) const = 0;
    virtual void setWindowState(WindowId window, WindowState state) = 0;

    // --- native window calls (style word, opacity, region) ---
    virtual std::uint32_t windowStyle(NativeHandle window) = 0;
    virtual void setWindowStyle(NativeHandle window, std::uint32_t style) = 0;
    // alpha 0 (transparent) .. 255 (opaque), for the whole window and its controls.
    virtual void setOpacity(NativeHandle window, int alpha) = 0;
    virtual RegionHandle createRoundRectRegion(int left, int top, int right, int bottom,
                                               int ellipseWidth, int ellipseHeight) = 0;
    // True when the window accepted the region; it then owns it.
    virtual bool setWindowRegion(NativeHandle window, RegionHandle region, bool redraw) = 0;
    virtual void deleteRegion(RegionHandle region) = 0;
    // Hands a left-button press in the client area to the window system as the start of a
    // window move (what a press on a system caption would do).
    virtual void beginSystemMove(WindowId window) = 0;

    // --- notification area and menus ---
    virtual void setTrayIcon(WindowId window, const Bytes& iconFile, std::string_view tooltip) = 0;
    virtual void popupMenu(WindowId window, std::string_view menu, MenuOrigin origin) = 0;
    // A short message from the window's tray icon (the tray's balloon or the desktop's
    // notification); nothing when the window shows no icon.
    virtual void showTrayMessage(WindowId window, std::string_view title,
                                 std::string_view text) = 0;

    // --- time ---
    // Returns after `ms` while window events keep being dispatched.
    virtual void wait(int ms) = 0;
    // Returns after `ms`, dispatching nothing.
    virtual void pause(int ms) = 0;
    virtual std::int64_t tickCount() const = 0;

    // --- canvas (a retained drawing surface, addressed by window and control name) ---
    // How many of the canvas's pixels one logical pixel holds each way: 2 on high-density
    // screens, where its pictures are drawn with twice the detail. Reading and writing a pixel
    // address the canvas's pixels; every other position and rectangle is logical.
    virtual int canvasScale(const ControlRef& canvas) = 0;
    virtual ColorRef readPixel(const ControlRef& canvas, int x, int y) = 0;
    virtual void writePixel(const ControlRef& canvas, int x, int y, ColorRef color) = 0;
    // Repaints the rectangle from the canvas's background colour and background picture.
    virtual void restoreRect(const ControlRef& canvas, int left, int top, int width,
                             int height) = 0;
    // A built-in picture, drawn for the screens' density.
    virtual PictureHandle pictureFromAsset(Asset which) = 0;
    virtual void releasePicture(PictureHandle picture) = 0;
    virtual void drawPicture(const ControlRef& canvas, PictureHandle picture, int left, int top,
                             ColorRef transparent) = 0;
    virtual Bytes captureCanvas(const ControlRef& canvas) = 0;
    virtual void setCanvasBackground(const ControlRef& canvas, const Bytes& imageFile) = 0;

    // --- control properties ---
    virtual std::string caption(const ControlRef& control) const = 0;
    virtual void setCaption(const ControlRef& control, std::string_view text) = 0;
    virtual int position(const ControlRef& progressBar) const = 0;
    virtual void setPosition(const ControlRef& progressBar, int position) = 0;
    virtual void setDisabled(const ControlRef& control, bool disabled) = 0;
    // 0 stops the timer.
    virtual void setTimerInterval(const ControlRef& timer, int ms) = 0;
    virtual int selectedItemValue(const ControlRef& comboBox) const = 0;
    // Turns the themed look of standard controls on (1) for the program.
    virtual void setVisualStyle(int value) = 0;

    // --- shell, files, sound ---
    virtual void openUrl(std::string_view url) = 0;
    // Opens the file with the desktop's default action for its type. False when nothing
    // was started: no application is registered for the type, or the opener failed.
    virtual bool openFile(std::string_view path) = 0;
    // The current user's folder of the given kind, ending with a separator, or "".
    virtual std::string specialFolderPath(SpecialFolder folder) = 0;
    // -1 when the file does not exist.
    virtual std::int64_t fileSize(std::string_view path) = 0;
    // Removes the part files of a download of `targetPath` that an earlier run left behind
    // (PartFileName.h): the program's own, and nothing else of the folder.
    virtual void removeLeftPartFiles(std::string_view targetPath) = 0;
    virtual void playSound(const Bytes& wavFile) = 0;

    // --- built-in assets and the download component ---
    virtual Bytes asset(Asset which) const = 0;
    virtual DownloadService& downloads() = 0;
};

// The platform the handlers talk to: the Qt one in the program, a fake in tests.
Platform& platform();
void installPlatform(Platform* instance);

}  // namespace lanpo
