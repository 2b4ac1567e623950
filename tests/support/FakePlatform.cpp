/*
 * Implements the recording fake platform. Each call appends an entry to `log` and updates plain
 * maps and sets that tests read back or preset, while `now` moves only through `wait` and `pause`.
 * `loadWindow` calls the window's registered `WindowEvents::onCreated`, then shows the window,
 * then may run the `whileModal` hook. Canvas and control calls look up state by control name, and
 * `expectControl` first checks that name against the window's definition. Native handles are
 * window numbers plus one, and style, opacity and region calls subtract one to get the window
 * back. The fixture installs the fake and resets shared globals before each test, then uninstalls
 * it afterwards.
 */
#include "FakePlatform.h"

#include <algorithm>

#include "chrome/TitleBarState.h"
#include "shell/Globals.h"
#include "ui/Definitions.h"
#include "ui/MainWindowNames.h"
#include "updater/UpdaterState.h"

namespace lanpo::test {

namespace {

// Handles are the window's number plus one, so 0 can mean "no window".
NativeHandle handleOf(WindowId window) { return static_cast<NativeHandle>(window) + 1; }

// A name the window's definition does not have would do nothing in the real program (the
// platform finds no such control): it fails the test at once, so a typo cannot pass.
void expectControl(WindowId window, std::string_view name) {
    if (ui::definition(window).control(name) != nullptr) return;
    // ADD_FAILURE records a non-fatal failure, so the caller goes on; the lookups that use
    // `canvases.at` then throw std::out_of_range when no canvas has that name.
    ADD_FAILURE() << "the window's definition has no control named \"" << name << "\"";
}

}  // namespace

std::string windowName(WindowId window) {
    switch (window) {
        case WindowId::Main:
            return "MainWindow";
        case WindowId::Splash:
            return "SplashWindow";
        case WindowId::ExitConfirm:
            return "ExitConfirmWindow";
        case WindowId::About:
            return "AboutWindow";
        case WindowId::UpdatePrompt:
            return "UpdatePromptWindow";
        case WindowId::Updater:
            return "UpdaterWindow";
    }
    // Reached only for a value outside the listed enumerators, such as a bad handle cast back to a
    // window.
    return "?";
}

std::string assetName(Asset which) {
    switch (which) {
        case Asset::ProgramIcon:
            return "program icon";
        case Asset::UpdaterIcon:
            return "updater icon";
        case Asset::MinimisePicture:
            return "minimise picture";
        case Asset::ClosePicture:
            return "close picture";
        case Asset::ExitSound:
            return "exit sound";
    }
    return "?";
}

// --- FakeDownloads ---

DownloadTask* FakeDownloads::create() {
    // Task pointers are counter values cast to pointers, starting at 1 so none is null; the fake
    // never dereferences them, and each `create` gives a distinct one.
    auto* task = reinterpret_cast<DownloadTask*>(static_cast<std::uintptr_t>(m_next++));
    // `live` holds tasks created but not yet destroyed, so a test can check that every task was
    // released.
    live.insert(task);
    log.push_back("create");
    return task;
}

void FakeDownloads::start(DownloadTask* /*task*/, const DownloadParams& params) {
    // `started` keeps each request's parameters in call order; the task argument is ignored.
    started.push_back(params);
    log.push_back("start " + params.url);
}

void FakeDownloads::cancel(DownloadTask* /*task*/) { log.push_back("cancel"); }

// The same test-set value comes back for every task.
std::int64_t FakeDownloads::receivedBytes(DownloadTask* /*task*/) { return received; }

std::int64_t FakeDownloads::currentSpeed(DownloadTask* /*task*/) { return speed; }

std::int64_t FakeDownloads::overallRate() { return rate; }

void FakeDownloads::destroy(DownloadTask* task) {
    // Erasing an unknown task does nothing, but a second `destroy` still adds a second log entry.
    live.erase(task);
    log.push_back("destroy");
}

// --- FakeCanvas ---

FakeCanvas::FakeCanvas(int width, int height, ColorRef background, int scale)
    : m_width(width * scale),
      m_height(height * scale),
      m_scale(scale),
      m_pixels(static_cast<std::size_t>(m_width * m_height), background),
      m_background(m_pixels) {}

void FakeCanvas::restore(int left, int top, int width, int height) {
    // Logical coordinates become canvas pixels by multiplying by the scale: with scale 2, left 3
    // and width 4, x runs from 6 to 13. Pixels past the canvas edge are skipped by `valid`.
    for (int y = top * m_scale; y < (top + height) * m_scale; ++y) {
        for (int x = left * m_scale; x < (left + width) * m_scale; ++x) {
            if (valid(x, y)) at(x, y) = backgroundAt(x, y);
        }
    }
}

// --- FakePlatform ---

FakePlatform::FakePlatform() {
    // Only the title bar gets a canvas by default (536 by 53, background 0, scale 1); any other
    // canvas a test draws on has to be added to `canvases` first.
    canvases.emplace(std::string(ui::main_window::kTitleBar), FakeCanvas());
}

FakePlatform::~FakePlatform() = default;

bool FakePlatform::logged(const std::string& entry) const {
    // Exact whole-entry match only.
    return std::find(log.begin(), log.end(), entry) != log.end();
}

void FakePlatform::registerProgramEnd(void (*routine)()) {
    // Only one routine is kept; a later registration replaces it.
    m_programEnd = routine;
    record("registerProgramEnd");
}

void FakePlatform::runEventLoop() { record("runEventLoop"); }

void FakePlatform::endProgram(int code) {
    record("endProgram(" + std::to_string(code) + ")");
    // The routine runs only on the first `endProgram` and the first code is kept. For example,
    // `endProgram(2)` then `endProgram(0)` leaves `exitCode` 2 and `programEndRuns` 1, though both
    // calls are logged.
    if (!ended && m_programEnd != nullptr) {
        ++programEndRuns;
        m_programEnd();
    }
    if (!ended) exitCode = code;
    ended = true;
}

void FakePlatform::setWindowEvents(WindowId window, WindowEvents* events) {
    m_events[window] = events;
}

void FakePlatform::loadWindow(WindowId window, std::optional<WindowId> owner, bool modal) {
    record("loadWindow(" + windowName(window) + ", " + (owner ? windowName(*owner) : "none") +
           ", " + (modal ? "modal" : "modeless") + ")");
    // Loading an already loaded window only shows it again; `onCreated` does not run a second
    // time.
    if (loaded.contains(window)) {
        visible[window] = true;
        return;
    }
    loaded.insert(window);
    // `m_events[window]` inserts a null entry when no events were set. That is why the check is
    // needed.
    if (WindowEvents* events = m_events[window]) events->onCreated();
    // `onCreated` may destroy the window it is creating; then the window stays hidden and the
    // modal hook is skipped.
    if (!loaded.contains(window)) return;
    visible[window] = true;
    // The hook runs inside `loadWindow`, so code after a modal load sees whatever the hook did.
    if (modal && whileModal) whileModal(window);
}

void FakePlatform::destroyWindow(WindowId window) {
    record("destroyWindow(" + windowName(window) + ")");
    loaded.erase(window);
    visible.erase(window);
    // Dropping the tooltip also removes the tray icon, so later tray messages for this window are
    // lost. State, opacity and style entries stay.
    trayTooltips.erase(window);
}

bool FakePlatform::isLoaded(WindowId window) const { return loaded.contains(window); }

NativeHandle FakePlatform::nativeHandle(WindowId window) { return handleOf(window); }

int FakePlatform::width(WindowId window) const {
    const auto it = size.find(window);
    // A window without a preset size reports 0. The fixture presets every window.
    return it == size.end() ? 0 : it->second.first;
}

int FakePlatform::height(WindowId window) const {
    const auto it = size.find(window);
    return it == size.end() ? 0 : it->second.second;
}

bool FakePlatform::isVisible(WindowId window) const {
    const auto it = visible.find(window);
    return it != visible.end() && it->second;
}

void FakePlatform::setVisible(WindowId window, bool value) {
    record("setVisible(" + windowName(window) + ", " + (value ? "true" : "false") + ")");
    visible[window] = value;
}

WindowState FakePlatform::windowState(WindowId window) const {
    const auto it = state.find(window);
    // Unset windows report Normal.
    return it == state.end() ? WindowState::Normal : it->second;
}

void FakePlatform::setWindowState(WindowId window, WindowState value) {
    // The state is logged as its enum number.
    record("setWindowState(" + windowName(window) + ", " + std::to_string(static_cast<int>(value)) +
           ")");
    state[window] = value;
}

std::uint32_t FakePlatform::windowStyle(NativeHandle window) {
    record("windowStyle(" + std::to_string(window) + ")");
    // `operator[]` yields 0 for a window whose style was never set, and adds that entry.
    return m_styles[static_cast<WindowId>(window - 1)];
}

void FakePlatform::setWindowStyle(NativeHandle window, std::uint32_t style) {
    record("setWindowStyle(" + std::to_string(window) + ", " + std::to_string(style) + ")");
    m_styles[static_cast<WindowId>(window - 1)] = style;
}

void FakePlatform::setOpacity(NativeHandle window, int alpha) {
    // Only the alpha is logged, not the window.
    record("setOpacity(" + std::to_string(alpha) + ")");
    opacity[static_cast<WindowId>(window - 1)] = alpha;
}

RegionHandle FakePlatform::createRoundRectRegion(int left, int top, int right, int bottom,
                                                 int ellipseWidth, int ellipseHeight) {
    record("createRoundRectRegion(" + std::to_string(left) + ", " + std::to_string(top) + ", " +
           std::to_string(right) + ", " + std::to_string(bottom) + ", " +
           std::to_string(ellipseWidth) + ", " + std::to_string(ellipseHeight) + ")");
    // Region handles count up from 1. `m_regions` holds those not yet given to a window or
    // deleted.
    const RegionHandle region = m_nextRegion++;
    m_regions.insert(region);
    return region;
}

bool FakePlatform::setWindowRegion(NativeHandle window, RegionHandle region, bool redraw) {
    record("setWindowRegion(" + windowName(static_cast<WindowId>(window - 1)) + ", " +
           (redraw ? "redraw" : "no redraw") + ")");
    // A refused region stays outstanding until `deleteRegion`.
    if (refuseRegions) return false;
    // An accepted region belongs to the window and is no longer outstanding.
    m_regions.erase(region);
    return true;
}

void FakePlatform::deleteRegion(RegionHandle region) {
    record("deleteRegion");
    m_regions.erase(region);
}

void FakePlatform::beginSystemMove(WindowId window) {
    record("beginSystemMove(" + windowName(window) + ")");
}

void FakePlatform::setTrayIcon(WindowId window, const Bytes& iconFile, std::string_view tooltip) {
    // Icon bytes from `asset` are the asset's name, so an entry reads like
    // "setTrayIcon(MainWindow, program icon, tip)".
    record("setTrayIcon(" + windowName(window) + ", " +
           std::string(iconFile.begin(), iconFile.end()) + ", " + std::string(tooltip) + ")");
    // A tooltip entry also marks that the window has an icon, as `showTrayMessage` and
    // `destroyWindow` rely on.
    trayTooltips[window] = std::string(tooltip);
}

// The tray's menu click is the usual origin; the others are named in the log.
void FakePlatform::popupMenu(WindowId window, std::string_view menu, MenuOrigin origin) {
    // Pointer adds ", pointer", Keyboard adds ", keyboard" and any other origin adds nothing.
    const char* named = origin == MenuOrigin::Pointer    ? ", pointer"
                        : origin == MenuOrigin::Keyboard ? ", keyboard"
                                                         : "";
    record("popupMenu(" + windowName(window) + ", " + std::string(menu) + named + ")");
    expectControl(window, menu);
    if (!chooseMenuItem) return;
    const std::string chosen = chooseMenuItem(window, menu);
    // An empty choice means the menu was dismissed; without events for the window the choice is
    // dropped.
    if (!chosen.empty() && m_events[window] != nullptr) m_events[window]->onMenuSelected(chosen);
}

// As on the real tray, a window without an icon shows nothing: a message from an icon that
// is gone is lost.
void FakePlatform::showTrayMessage(WindowId window, std::string_view title, std::string_view text) {
    record("showTrayMessage(" + windowName(window) + ", " + std::string(title) + ", " +
           std::string(text) + ")");
    if (!trayTooltips.contains(window)) return;
    trayMessages.push_back(windowName(window) + ": " + std::string(title) + " | " +
                           std::string(text));
}

void FakePlatform::wait(int ms) {
    record("wait(" + std::to_string(ms) + ")");
    // `wait` and `pause` differ only in their log entry; each adds its milliseconds to `now`.
    now += ms;
}

void FakePlatform::pause(int ms) {
    record("pause(" + std::to_string(ms) + ")");
    now += ms;
}

std::int64_t FakePlatform::tickCount() const { return now; }

ColorRef FakePlatform::readPixel(const ControlRef& ref, int x, int y) {
    expectControl(ref.window, ref.name);
    FakeCanvas& canvas = canvases.at(ref.name);
    // Coordinates are canvas pixels, not logical ones; off-canvas reads return 0.
    return canvas.valid(x, y) ? canvas.at(x, y) : 0;
}

void FakePlatform::writePixel(const ControlRef& ref, int x, int y, ColorRef color) {
    expectControl(ref.window, ref.name);
    FakeCanvas& canvas = canvases.at(ref.name);
    // Off-canvas writes are dropped silently.
    if (canvas.valid(x, y)) canvas.at(x, y) = color;
}

void FakePlatform::restoreRect(const ControlRef& ref, int left, int top, int width, int height) {
    expectControl(ref.window, ref.name);
    record("restoreRect(" + std::to_string(left) + ", " + std::to_string(top) + ", " +
           std::to_string(width) + ", " + std::to_string(height) + ")");
    // Pixels come back from the background, which is the construction colour until
    // `setCanvasBackground` captures the canvas.
    canvases.at(ref.name).restore(left, top, width, height);
}

int FakePlatform::canvasScale(const ControlRef& ref) {
    const auto canvas = canvases.find(ref.name);
    // Has no control check; an unknown canvas reports scale 1.
    return canvas == canvases.end() ? 1 : canvas->second.scale();
}

PictureHandle FakePlatform::pictureFromAsset(Asset which) {
    record("pictureFromAsset(" + assetName(which) + ")");
    // Every picture handle is 1.
    return 1;
}

void FakePlatform::releasePicture(PictureHandle /*picture*/) { record("releasePicture"); }

void FakePlatform::drawPicture(const ControlRef& ref, PictureHandle /*picture*/, int left, int top,
                               ColorRef transparent) {
    expectControl(ref.window, ref.name);
    // Nothing is drawn into the pixels; only the log shows the call.
    record("drawPicture(" + ref.name + ", " + std::to_string(left) + ", " + std::to_string(top) +
           ", " + std::to_string(transparent) + ")");
}

Bytes FakePlatform::captureCanvas(const ControlRef& ref) {
    expectControl(ref.window, ref.name);
    record("captureCanvas(" + ref.name + ")");
    // Capture bytes are text naming the control, so a later log entry shows which capture came
    // back.
    const std::string bytes = "capture of " + ref.name;
    return Bytes(bytes.begin(), bytes.end());
}

void FakePlatform::setCanvasBackground(const ControlRef& ref, const Bytes& imageFile) {
    expectControl(ref.window, ref.name);
    record("setCanvasBackground(" + ref.name + ", " +
           std::string(imageFile.begin(), imageFile.end()) + ")");
    // The image bytes are not decoded. The pixels shown now become the background, so a later
    // `restoreRect` brings back what was on the canvas at this call.
    canvases.at(ref.name).captureAsBackground();
}

std::string FakePlatform::caption(const ControlRef& ref) const {
    expectControl(ref.window, ref.name);
    const auto it = captions.find(ref.name);
    // An unset caption reads as empty.
    return it == captions.end() ? std::string() : it->second;
}

void FakePlatform::setCaption(const ControlRef& ref, std::string_view text) {
    expectControl(ref.window, ref.name);
    captions[ref.name] = std::string(text);
}

int FakePlatform::position(const ControlRef& ref) const {
    expectControl(ref.window, ref.name);
    const auto it = positions.find(ref.name);
    // An unset position reads as 0.
    return it == positions.end() ? 0 : it->second;
}

void FakePlatform::setPosition(const ControlRef& ref, int value) {
    expectControl(ref.window, ref.name);
    positions[ref.name] = value;
}

void FakePlatform::setDisabled(const ControlRef& ref, bool value) {
    expectControl(ref.window, ref.name);
    record("setDisabled(" + ref.name + ", " + (value ? "true" : "false") + ")");
    disabled[ref.name] = value;
}

void FakePlatform::setTimerInterval(const ControlRef& ref, int ms) {
    expectControl(ref.window, ref.name);
    record("setTimerInterval(" + ref.name + ", " + std::to_string(ms) + ")");
    timers[ref.name] = ms;
}

int FakePlatform::selectedItemValue(const ControlRef& ref) const {
    expectControl(ref.window, ref.name);
    // Tests preset `comboValues`; an unset combo box reads as 0.
    const auto it = comboValues.find(ref.name);
    return it == comboValues.end() ? 0 : it->second;
}

void FakePlatform::setVisualStyle(int value) {
    record("setVisualStyle(" + std::to_string(value) + ")");
}

void FakePlatform::openUrl(std::string_view url) {
    record("openUrl(" + std::string(url) + ")");
    openedUrls.emplace_back(url);
}

bool FakePlatform::openFile(std::string_view path) {
    record("openFile(" + std::string(path) + ")");
    // A refused open is logged but not listed in `openedFiles`.
    if (!openFileSucceeds) return false;
    openedFiles.emplace_back(path);
    return true;
}

std::string FakePlatform::specialFolderPath(SpecialFolder folder) {
    // Any folder other than Temp gives the downloads folder.
    return folder == SpecialFolder::Temp ? tempFolder : downloadsFolder;
}

void FakePlatform::removeLeftPartFiles(std::string_view targetPath) {
    // Listed but not logged.
    leftPartFilesRemoved.emplace_back(targetPath);
}

std::int64_t FakePlatform::fileSize(std::string_view path) {
    const auto it = fileSizes.find(std::string(path));
    // An unknown path reports -1.
    return it == fileSizes.end() ? -1 : it->second;
}

void FakePlatform::playSound(const Bytes& wavFile) {
    record("playSound(" + std::string(wavFile.begin(), wavFile.end()) + ")");
}

Bytes FakePlatform::asset(Asset which) const {
    const std::string name = assetName(which);
    // The bytes are the asset's name, matching the tray and sound log entries.
    return Bytes(name.begin(), name.end());
}

// --- fixture ---

void FakePlatformTest::SetUp() {
    // The globals are reset by hand so that one test's state does not carry into the next.
    installPlatform(&fake);
    shell::g_trayToggleState = 0;
    updater::g_downloadTotalSize = 0;
    updater::g_downloader = nullptr;
    chrome::g_minBtnHover = chrome::g_closeBtnHover = chrome::g_minBtnPressed =
        chrome::g_closeBtnPressed = 0;
    updater::g_installerPath.clear();
    updater::g_downloadParams.reset();
    updater::g_updateUrl.clear();
    updater::g_downloadStartTick = 0;
    // Sizes per window, read back through `width` and `height`.
    fake.size[WindowId::Main] = {536, 370};
    fake.size[WindowId::Splash] = {538, 331};
    fake.size[WindowId::ExitConfirm] = {325, 228};
    fake.size[WindowId::About] = {320, 240};
    fake.size[WindowId::UpdatePrompt] = {520, 320};
    fake.size[WindowId::Updater] = {376, 277};
}

void FakePlatformTest::TearDown() {
    // The parameters are cleared before the platform is uninstalled.
    updater::g_downloadParams.reset();
    installPlatform(nullptr);
}

}  // namespace lanpo::test
