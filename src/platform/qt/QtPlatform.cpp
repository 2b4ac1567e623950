#include "platform/qt/QtPlatform.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <QUrl>
#include <memory>
#include <optional>
#include <thread>

#include "platform/DownloadService.h"
#include "platform/PartFileName.h"
#include "platform/WindowDefinition.h"
#include "platform/qt/Conversions.h"
#include "platform/qt/controls/CanvasWidget.h"
#include "platform/qt/images/ImageLoading.h"
#include "platform/qt/menus/PopupMenus.h"
#include "platform/qt/os/DesktopApplications.h"
#include "platform/qt/os/UserFolders.h"
#include "platform/qt/sound/ModuleSound.h"
#include "platform/qt/windows/SkinnedWindow.h"

namespace lanpo::qt {

using controls::CanvasWidget;

namespace {

std::string_view assetPath(Asset which) {
    switch (which) {
        case Asset::ProgramIcon:
            return ":/assets/program-icon.ico";
        case Asset::UpdaterIcon:
            return ":/assets/updater-icon.ico";
        case Asset::MinimisePicture:
            return ":/assets/minimise.bmp";
        case Asset::ClosePicture:
            return ":/assets/close.bmp";
        case Asset::ExitSound:
            return ":/assets/exit-sound.wav";
    }
    return {};
}

// A menu asked for with the keyboard opens at the control with the focus, where the eyes
// (and a screen magnifier) are; the pointer may be anywhere. The mouse's menus open at the
// pointer.
menus::MenuPlace menuPlace(const QWidget* window, MenuOrigin origin) {
    if (origin != MenuOrigin::Keyboard) return {.at = QCursor::pos()};
    const QWidget* focused = window != nullptr ? window->focusWidget() : nullptr;
    if (focused == nullptr) focused = window;
    const bool shown = focused != nullptr && focused->isVisible();
    return {.at = shown ? focused->mapToGlobal(QPoint(0, 0)) : QCursor::pos(),
            .firstCommandActive = true};
}

}  // namespace

QtPlatform::QtPlatform(std::unique_ptr<DownloadService> downloads, Setup setup)
    : m_browsers(
          std::move(setup.webHost), setup.browserTexts,
          [this, notes = setup.downloadNotesWindow](const QString& title, const QString& text) {
              showTrayMessage(notes, toStdString(title), toStdString(text));
          }),
      m_downloads(std::move(downloads)),
      m_definitions(setup.definitions),
      m_windows(m_loops, m_browsers, m_definitions, [this](WindowId id) { destroyWindow(id); }),
      m_trayIcons(std::make_unique<tray::TrayIcons>(
          m_definitions,
          [this](WindowId id, int code) {
              if (WindowEvents* events = m_windows.events(id)) events->onTrayEvent(code);
          },
          [this](WindowId id, std::string_view item) {
              // As no menu opens once the program is ending, no late choice runs then.
              if (!m_loops.ending()) menuChosen(id, item);
          })),
      m_sound(std::make_unique<sound::ModuleSound>()) {
    m_clock.start();
}

QtPlatform::~QtPlatform() { shutdown(); }

void QtPlatform::shutdown() {
    // Windows destroyed during the run may still wait for their deferred delete; the event
    // loop will not run again, and the browser engine wants its pages gone before it stops.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_trayIcons->removeAll();
    m_windows.deleteAll();
}

// --- program life cycle ---

void QtPlatform::requestRaise(WindowId window) {
    WindowEvents* events = m_windows.events(window);
    if (m_loops.ending() || !isLoaded(window) || events == nullptr) return;
    events->onRaiseRequest();
}

void QtPlatform::requestMenuCommand(WindowId window, std::string item) {
    if (m_loops.ending()) return;
    m_outsideCommands.emplace_back(window, std::move(item));
    if (m_startUpOver) runOutsideCommandSoon();
}

void QtPlatform::runOutsideCommandSoon() {
    QMetaObject::invokeMethod(
        &m_turns,
        [this] {
            if (m_outsideCommands.empty()) return;
            const auto [window, item] = std::move(m_outsideCommands.front());
            m_outsideCommands.pop_front();
            if (!m_loops.ending()) menuChosen(window, item);
        },
        Qt::QueuedConnection);
}

void QtPlatform::setViewCreatedHandler(browser::BrowserContext::ViewCreatedHandler handler) {
    m_browsers.setViewCreatedHandler(std::move(handler));
}

void QtPlatform::registerProgramEnd(void (*routine)()) { m_programEnd = routine; }

void QtPlatform::runEventLoop() {
    if (!isLoaded(WindowId::Main)) return;
    // The main window has come through its show sequence: the commands kept meanwhile run
    // now, over the window they were meant for.
    m_startUpOver = true;
    for (std::size_t i = 0; i < m_outsideCommands.size(); ++i) runOutsideCommandSoon();
    QEventLoop loop;
    m_loops.run(loop);
}

void QtPlatform::endProgram(int code) {
    if (!m_programEndRan) {
        m_programEndRan = true;
        m_exitCode = code;
        if (m_programEnd != nullptr) m_programEnd();
    }
    beginEnd();
}

void QtPlatform::beginEnd() {
    // The windows go out of sight now and are destroyed, with the tray icons, by shutdown()
    // once the handlers on the stack have returned. The tray icons cannot go now: on X11
    // hiding one deletes its embedded window, and the end may have come from inside that
    // window's mouse handler (the tray menu's exit command).
    m_loops.end();
    m_windows.hideAll();
}

// --- windows ---

void QtPlatform::setWindowEvents(WindowId window, WindowEvents* events) {
    m_windows.setEvents(window, events);
}

windows::SkinnedWindow* QtPlatform::window(WindowId id) const { return m_windows.window(id); }

bool QtPlatform::isLoaded(WindowId window) const { return this->window(window) != nullptr; }

void QtPlatform::loadWindow(WindowId id, std::optional<WindowId> owner, bool modal) {
    m_windows.load(id, owner, modal);
}

void QtPlatform::destroyWindow(WindowId id) {
    if (!isLoaded(id)) return;
    m_trayIcons->remove(id);
    m_windows.destroy(id);
    // With MainWindow gone the program is ending: the waits of a start-up still running
    // must not hold the end back.
    if (id == WindowId::Main) beginEnd();
}

NativeHandle QtPlatform::nativeHandle(WindowId id) { return m_windows.nativeHandle(id); }

int QtPlatform::width(WindowId id) const { return m_windows.width(id); }

int QtPlatform::height(WindowId id) const { return m_windows.height(id); }

bool QtPlatform::isVisible(WindowId id) const { return m_windows.isVisible(id); }

void QtPlatform::setVisible(WindowId id, bool visible) { m_windows.setVisible(id, visible); }

WindowState QtPlatform::windowState(WindowId id) const { return m_windows.state(id); }

void QtPlatform::setWindowState(WindowId id, WindowState state) { m_windows.setState(id, state); }

void QtPlatform::beginSystemMove(WindowId id) { m_windows.beginSystemMove(id); }

// --- native window calls ---

std::uint32_t QtPlatform::windowStyle(NativeHandle handle) { return m_windows.styleWord(handle); }

void QtPlatform::setWindowStyle(NativeHandle handle, std::uint32_t style) {
    m_windows.setStyleWord(handle, style);
}

void QtPlatform::setOpacity(NativeHandle handle, int alpha) { m_windows.setOpacity(handle, alpha); }

RegionHandle QtPlatform::createRoundRectRegion(int left, int top, int right, int bottom,
                                               int ellipseWidth, int ellipseHeight) {
    return m_regions.add(windows::WindowShape(QRect(left, top, right - left, bottom - top),
                                              QSizeF(ellipseWidth, ellipseHeight)));
}

// A region given to a window is the window's from then on.
bool QtPlatform::setWindowRegion(NativeHandle handle, RegionHandle region, bool redraw) {
    const windows::WindowShape* shape = m_regions.find(region);
    if (shape == nullptr || !m_windows.setMask(handle, *shape, redraw)) return false;
    m_regions.remove(region);
    return true;
}

void QtPlatform::deleteRegion(RegionHandle region) { m_regions.remove(region); }

// --- notification area and menus ---

void QtPlatform::setTrayIcon(WindowId id, const Bytes& iconFile, std::string_view tooltip) {
    // An icon belongs to its window: none for a window that is gone (a late timer tick).
    if (isLoaded(id)) m_trayIcons->set(id, iconFile, tooltip);
}

void QtPlatform::showTrayMessage(WindowId id, std::string_view title, std::string_view text) {
    m_trayIcons->showMessage(id, title, text);
}

void QtPlatform::popupMenu(WindowId id, std::string_view menu, MenuOrigin origin) {
    // Where the host alone shows the tray icon's menu, the client cannot tell where the
    // pointer is, and a menu at a stale place is worse than none.
    if (origin == MenuOrigin::TrayIcon && m_trayIcons->leavesMenuToHost(id)) return;
    const WindowDefinition& definition = m_definitions(id);
    const ControlDefinition* menuDefinition = definition.control(menu);
    if (menuDefinition == nullptr || m_loops.ending()) return;
    const std::optional<std::string> chosen = menus::execPopupMenu(
        *menuDefinition, menus::menuSkinOf(definition), menuPlace(window(id), origin));
    // The window may have gone while its menu was open (a download that finished).
    if (chosen) menuChosen(id, *chosen);
}

// A command chosen from the skinned menu or from the host's menu of the window's icon.
void QtPlatform::menuChosen(WindowId id, std::string_view item) {
    WindowEvents* events = m_windows.events(id);
    if (!isLoaded(id) || events == nullptr) return;
    events->onMenuSelected(item);
}

// --- time ---

void QtPlatform::wait(int ms) { m_loops.wait(ms); }

void QtPlatform::pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::int64_t QtPlatform::tickCount() const { return m_clock.elapsed(); }

// --- canvas ---

CanvasWidget* QtPlatform::canvas(const ControlRef& ref) {
    return m_canvases.find(window(ref.window), ref.name);
}

int QtPlatform::canvasScale(const ControlRef& ref) {
    const CanvasWidget* target = canvas(ref);
    return target == nullptr ? 1 : target->scale();
}

ColorRef QtPlatform::readPixel(const ControlRef& ref, int x, int y) {
    const CanvasWidget* target = canvas(ref);
    return target == nullptr ? 0 : target->readPixel(x, y);
}

void QtPlatform::writePixel(const ControlRef& ref, int x, int y, ColorRef color) {
    if (CanvasWidget* target = canvas(ref)) target->writePixel(x, y, color);
}

void QtPlatform::restoreRect(const ControlRef& ref, int left, int top, int width, int height) {
    if (CanvasWidget* target = canvas(ref)) target->restoreRect(QRect(left, top, width, height));
}

PictureHandle QtPlatform::pictureFromAsset(Asset which) {
    return m_pictures.add(images::imageFromResource(assetPath(which)));
}

void QtPlatform::releasePicture(PictureHandle picture) { m_pictures.remove(picture); }

void QtPlatform::drawPicture(const ControlRef& ref, PictureHandle picture, int left, int top,
                             ColorRef transparent) {
    CanvasWidget* target = canvas(ref);
    const QImage* image = m_pictures.find(picture);
    if (target != nullptr && image != nullptr) target->drawPicture(*image, left, top, transparent);
}

Bytes QtPlatform::captureCanvas(const ControlRef& ref) {
    const CanvasWidget* target = canvas(ref);
    if (target == nullptr) return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    target->capture().save(&buffer, "BMP");
    return Bytes(data.begin(), data.end());
}

void QtPlatform::setCanvasBackground(const ControlRef& ref, const Bytes& imageFile) {
    if (CanvasWidget* target = canvas(ref))
        target->setBackgroundPicture(images::imageFromBytes(imageFile));
}

// --- control properties ---

std::string QtPlatform::caption(const ControlRef& ref) const {
    return windows::caption(window(ref.window), ref.name);
}

void QtPlatform::setCaption(const ControlRef& ref, std::string_view text) {
    windows::setCaption(window(ref.window), ref.name, text);
}

int QtPlatform::position(const ControlRef& ref) const {
    return windows::position(window(ref.window), ref.name);
}

void QtPlatform::setPosition(const ControlRef& ref, int position) {
    windows::setPosition(window(ref.window), ref.name, position);
}

void QtPlatform::setDisabled(const ControlRef& ref, bool disabled) {
    windows::setDisabled(window(ref.window), ref.name, disabled);
}

void QtPlatform::setTimerInterval(const ControlRef& ref, int ms) {
    windows::setTimerInterval(window(ref.window), ref.name, ms);
}

int QtPlatform::selectedItemValue(const ControlRef& ref) const {
    return windows::selectedItemValue(window(ref.window), ref.name);
}

void QtPlatform::setVisualStyle(int /*value*/) {
    // Qt always draws standard controls in the desktop's own style.
}

// --- shell, files, sound ---

void QtPlatform::openUrl(std::string_view url) { QDesktopServices::openUrl(QUrl(toQString(url))); }

// Nothing is started where the desktop has no application for the file: its opener would
// otherwise fall back to whatever it finds (a web browser) or fail where nobody sees it.
// The desktop is asked on a thread of its own, as its answer can take seconds, while the
// windows go on being drawn and answering.
bool QtPlatform::openFile(std::string_view path) {
    const QString file = toQString(path);
    std::optional<bool> registered;
    QEventLoop loop;
    std::unique_ptr<QThread> asking(
        QThread::create([&registered, file] { registered = os::desktopHasApplicationFor(file); }));
    QObject::connect(asking.get(), &QThread::finished, &loop, &QEventLoop::quit);
    asking->start();
    m_loops.run(loop);
    // The program's end may have come first: the question is short, and bounded.
    asking->wait();
    if (m_loops.ending() || (registered.has_value() && !*registered)) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

// A folder that does not exist (no Downloads folder was ever made) is no answer: the
// caller then falls back to another one rather than writing where nothing can be written.
std::string QtPlatform::specialFolderPath(SpecialFolder folder) {
    const QString path = os::existingUserFolder(folder);
    if (path.isEmpty()) return {};
    return toStdString(QDir::toNativeSeparators(path + QLatin1Char('/')));
}

void QtPlatform::removeLeftPartFiles(std::string_view targetPath) {
    const QFileInfo target(toQString(targetPath));
    const std::string targetName = toStdString(target.fileName());
    QDir folder = target.dir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (isPartFileOf(toStdString(name), targetName)) folder.remove(name);
    }
}

std::int64_t QtPlatform::fileSize(std::string_view path) {
    const QFileInfo info(toQString(path));
    return info.exists() ? info.size() : -1;
}

void QtPlatform::playSound(const Bytes& wavFile) { m_sound->play(wavFile); }

// --- assets and downloads ---

Bytes QtPlatform::asset(Asset which) const { return images::readResource(assetPath(which)); }

DownloadService& QtPlatform::downloads() { return *m_downloads; }

}  // namespace lanpo::qt
