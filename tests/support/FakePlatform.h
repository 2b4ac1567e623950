#pragma once
// A recording stand-in for the platform: keeps the window, canvas and control state that
// handlers read back, writes every operation to a log, and runs a virtual clock that only
// waits and pauses move. Unit tests drive handlers against it without Qt or a display.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/DownloadService.h"
#include "platform/Platform.h"
#include "platform/WindowEvents.h"

namespace lanpo::test {

class FakeDownloads : public DownloadService {
public:
    DownloadTask* create() override;
    void start(DownloadTask* task, const DownloadParams& params) override;
    void cancel(DownloadTask* task) override;
    std::int64_t receivedBytes(DownloadTask* task) override;
    std::int64_t currentSpeed(DownloadTask* task) override;
    std::int64_t overallRate() override;
    void destroy(DownloadTask* task) override;

    std::vector<std::string> log;
    std::set<DownloadTask*> live;
    std::vector<DownloadParams> started;
    std::int64_t received = 0;
    std::int64_t speed = 0;
    std::int64_t rate = 0;

private:
    int m_next = 1;
};

class FakeCanvas {
public:
    // `scale` canvas pixels each way for each logical pixel, as on a high-density screen.
    FakeCanvas(int width = 536, int height = 53, ColorRef background = 0, int scale = 1);
    ColorRef& at(int x, int y) { return m_pixels.at(y * m_width + x); }
    ColorRef& backgroundAt(int x, int y) { return m_background.at(y * m_width + x); }
    bool valid(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    // A logical rectangle.
    void restore(int left, int top, int width, int height);
    // Makes what the canvas shows now its background.
    void captureAsBackground() { m_background = m_pixels; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int scale() const { return m_scale; }

private:
    int m_width;
    int m_height;
    int m_scale;
    std::vector<ColorRef> m_pixels;
    std::vector<ColorRef> m_background;
};

class FakePlatform : public Platform {
public:
    FakePlatform();
    ~FakePlatform() override;

    // --- what tests look at and steer ---
    std::vector<std::string> log;
    std::int64_t now = 0;  // virtual milliseconds
    std::set<WindowId> loaded;
    std::map<WindowId, bool> visible;
    std::map<WindowId, WindowState> state;
    std::map<WindowId, int> opacity;
    std::map<WindowId, std::pair<int, int>> size;
    std::map<std::string, FakeCanvas> canvases;  // by control name
    std::map<std::string, std::string> captions;
    std::map<std::string, int> positions;
    std::map<std::string, bool> disabled;
    std::map<std::string, int> timers;
    std::map<std::string, int> comboValues;
    std::map<WindowId, std::string> trayTooltips;
    std::vector<std::string> openedUrls;
    std::vector<std::string> openedFiles;
    // What openFile answers: false stands for a desktop with no application for the file.
    bool openFileSucceeds = true;
    // The tray messages shown where the window had an icon, as "window: title | text".
    std::vector<std::string> trayMessages;
    std::map<std::string, std::int64_t> fileSizes;
    std::vector<std::string> leftPartFilesRemoved;  // the targets whose part files went
    std::string downloadsFolder = "/home/user/Downloads/";
    std::string tempFolder = "/tmp/user/";
    bool refuseRegions = false;
    int programEndRuns = 0;
    bool ended = false;
    int exitCode = -1;
    FakeDownloads downloadService;
    // Runs while a modal window is open, standing in for what the user does there.
    std::function<void(WindowId)> whileModal;
    // Runs while a popup menu is open; return the caption the user chooses, or "".
    std::function<std::string(WindowId, std::string_view)> chooseMenuItem;

    WindowEvents* events(WindowId window) { return m_events[window]; }
    bool logged(const std::string& entry) const;
    void clearLog() { log.clear(); }

    // --- Platform ---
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
    ColorRef readPixel(const ControlRef& canvas, int x, int y) override;
    void writePixel(const ControlRef& canvas, int x, int y, ColorRef color) override;
    void restoreRect(const ControlRef& canvas, int left, int top, int width, int height) override;
    int canvasScale(const ControlRef& canvas) override;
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
    DownloadService& downloads() override { return downloadService; }

private:
    void record(std::string entry) { log.push_back(std::move(entry)); }

    std::map<WindowId, WindowEvents*> m_events;
    std::map<WindowId, std::uint32_t> m_styles;
    std::set<RegionHandle> m_regions;
    RegionHandle m_nextRegion = 1;
    void (*m_programEnd)() = nullptr;
};

std::string windowName(WindowId window);
// Asset bytes in the fake are the asset's name, so a log shows which one was handed over.
std::string assetName(Asset which);

// Installs a fresh FakePlatform for one test and puts every global back to its start.
class FakePlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    FakePlatform fake;
};

}  // namespace lanpo::test
