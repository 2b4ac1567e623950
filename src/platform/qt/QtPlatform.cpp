#include "platform/qt/QtPlatform.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <thread>

#include "platform/DownloadService.h"
#include "platform/RoundRect.h"
#include "platform/qt/CanvasWidget.h"
#include "platform/qt/Conversions.h"
#include "platform/qt/DialogPlacement.h"
#include "platform/qt/ImageLoading.h"
#include "platform/qt/PopupMenus.h"
#include "platform/qt/SkinnedWindow.h"
#include "platform/qt/SoundPlayer.h"
#include "ui/WindowDefinition.h"

namespace lanpo::qt {

namespace {

// Tray operation codes from Qt's activation reasons (see tray:: in WindowEvents.h).
int trayCode(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger:
            return tray::kLeftClick;
        case QSystemTrayIcon::DoubleClick:
            return tray::kLeftDoubleClick;
        case QSystemTrayIcon::Context:
            return tray::kMenuRequest;
        default:
            return 0;
    }
}

QList<QRect> availableScreenAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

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

}  // namespace

QtPlatform::QtPlatform(std::unique_ptr<DownloadService> downloads, QString webHost)
    : m_downloads(std::move(downloads)),
      m_webHost(std::move(webHost)),
      m_sound(std::make_unique<SoundPlayer>()) {
    m_clock.start();
}

QtPlatform::~QtPlatform() { shutdown(); }

void QtPlatform::shutdown() {
    // Windows destroyed during the run may still wait for their deferred delete; the event
    // loop will not run again, and the browser engine wants its pages gone before it stops.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QSystemTrayIcon* icon : m_retiredTrayIcons) delete icon;
    m_retiredTrayIcons.clear();
    for (auto& [id, icon] : m_trayIcons) delete icon;
    m_trayIcons.clear();
    for (auto& [id, window] : m_windows) delete window.data();
    m_windows.clear();
}

// --- program life cycle ---

void QtPlatform::registerProgramEnd(void (*routine)()) { m_programEnd = routine; }

void QtPlatform::runLoop(QEventLoop& loop) {
    if (m_ending) return;
    m_runningLoops.push_back(&loop);
    loop.exec();
    std::erase(m_runningLoops, &loop);
}

void QtPlatform::runEventLoop() {
    if (!isLoaded(WindowId::Main)) return;
    QEventLoop loop;
    runLoop(loop);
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
    m_ending = true;
    // The windows go out of sight now and are destroyed, with the tray icons, by shutdown()
    // once the handlers on the stack have returned. The tray icons cannot go now: on X11
    // hiding one deletes its embedded window, and the end may have come from inside that
    // window's mouse handler (the tray menu's exit command).
    for (auto& [id, window] : m_windows) {
        if (window) window->hide();
    }
    for (QEventLoop* loop : m_runningLoops) loop->quit();
}

// --- windows ---

void QtPlatform::setWindowEvents(WindowId window, WindowEvents* events) {
    m_events[window] = events;
}

SkinnedWindow* QtPlatform::window(WindowId id) const {
    const auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : it->second.data();
}

bool QtPlatform::isLoaded(WindowId window) const { return this->window(window) != nullptr; }

void QtPlatform::loadWindow(WindowId id, std::optional<WindowId> owner, bool modal) {
    if (m_ending || m_creating.contains(id)) return;
    if (SkinnedWindow* existing = window(id)) {
        existing->show();
        existing->raise();
        existing->activateWindow();
        showOwnedWindows(id);
        return;
    }
    QWidget* ownerWidget = owner ? window(*owner) : nullptr;
    auto* created = new SkinnedWindow(ui::definition(id), ownerWidget, m_events[id], m_webHost);
    if (ownerWidget != nullptr) {
        // Dialogs open over their owner, wherever the user has moved it.
        created->move(
            dialogPosition(ownerWidget->geometry(), created->size(), availableScreenAreas()));
        m_owners[id] = *owner;
    }
    created->setCloseAcceptedHandler([this, id] { destroyWindow(id); });
    m_windows[id] = created;

    m_creating.insert(id);
    created->events().onCreated();
    m_creating.erase(id);
    if (window(id) != created || m_ending) return;  // destroyed while being created

    if (modal) created->setWindowModality(ownerWidget ? Qt::WindowModal : Qt::ApplicationModal);
    created->show();
    created->raise();
    created->activateWindow();
    if (!modal) return;

    QEventLoop loop;
    m_modalLoops[id] = &loop;
    m_modalOrder.push_back(id);
    runLoop(loop);
    std::erase(m_modalOrder, id);
    m_modalLoops.erase(id);
}

// Owned windows go out of sight with their owner and come back with it, above it, the
// innermost modal one active: a modal dialog left hidden or behind would leave its owner
// blocked with nothing on screen to answer.
void QtPlatform::hideOwnedWindows(WindowId owner) {
    for (auto& [id, window] : m_windows) {
        if (!window || !window->isVisible() || !ownedBy(id, owner)) continue;
        window->hide();
        m_hiddenWithOwner.insert(id);
    }
}

void QtPlatform::showOwnedWindows(WindowId owner) {
    for (auto& [id, window] : m_windows) {
        if (!window || !ownedBy(id, owner)) continue;
        if (m_hiddenWithOwner.erase(id) > 0) window->show();
        if (window->isVisible()) window->raise();
    }
    for (auto it = m_modalOrder.rbegin(); it != m_modalOrder.rend(); ++it) {
        SkinnedWindow* modal = window(*it);
        if (modal != nullptr && modal->isVisible() && ownedBy(*it, owner)) {
            modal->raise();
            modal->activateWindow();
            return;
        }
    }
}

bool QtPlatform::ownedBy(WindowId window, WindowId owner) const {
    const auto it = m_owners.find(window);
    return it != m_owners.end() && it->second == owner;
}

void QtPlatform::destroyWindow(WindowId id) {
    SkinnedWindow* target = window(id);
    if (target == nullptr) return;
    m_windows.erase(id);
    m_owners.erase(id);
    m_hiddenWithOwner.erase(id);
    removeTrayIcon(id);
    // No tick of the window's timers may come after its end.
    for (QTimer* timer : target->findChildren<QTimer*>()) timer->stop();
    target->hide();
    // Handlers of this window may still be on the stack.
    target->deleteLater();
    if (const auto loop = m_modalLoops.find(id); loop != m_modalLoops.end()) {
        loop->second->quit();
    }
    // With MainWindow gone the program is ending: the waits of a start-up still running
    // must not hold the end back.
    if (id == WindowId::Main) beginEnd();
}

// The handle names our window object rather than the X11 window id: Qt replaces the native
// window when the browser's OpenGL view joins it, and a handle taken before that must still
// reach the window.
NativeHandle QtPlatform::nativeHandle(WindowId id) {
    return reinterpret_cast<NativeHandle>(window(id));
}

SkinnedWindow* QtPlatform::windowFromHandle(NativeHandle handle) const {
    for (const auto& [id, window] : m_windows) {
        if (window && reinterpret_cast<NativeHandle>(window.data()) == handle) return window;
    }
    return nullptr;
}

int QtPlatform::width(WindowId id) const {
    const SkinnedWindow* target = window(id);
    return target == nullptr ? 0 : target->frameGeometry().width();
}

int QtPlatform::height(WindowId id) const {
    const SkinnedWindow* target = window(id);
    return target == nullptr ? 0 : target->frameGeometry().height();
}

bool QtPlatform::isVisible(WindowId id) const {
    const SkinnedWindow* target = window(id);
    return target != nullptr && target->isVisible();
}

void QtPlatform::setVisible(WindowId id, bool visible) {
    // Once the program ends nothing comes back on screen (an exit during the fade-in).
    if (m_ending) return;
    SkinnedWindow* target = window(id);
    if (target == nullptr) return;
    if (!visible) hideOwnedWindows(id);
    target->setVisible(visible);
    if (visible) showOwnedWindows(id);
}

WindowState QtPlatform::windowState(WindowId id) const {
    const SkinnedWindow* target = window(id);
    return target != nullptr && target->isMinimized() ? WindowState::Minimised
                                                      : WindowState::Normal;
}

void QtPlatform::setWindowState(WindowId id, WindowState state) {
    SkinnedWindow* target = window(id);
    if (target == nullptr) return;
    if (state == WindowState::Minimised) {
        target->showMinimized();
    } else if (target->isMinimized()) {
        target->setWindowState(target->windowState() & ~Qt::WindowMinimized);
    }
}

// --- native window calls ---

std::uint32_t QtPlatform::windowStyle(NativeHandle handle) {
    const SkinnedWindow* target = windowFromHandle(handle);
    return target == nullptr ? 0 : target->styleWord();
}

void QtPlatform::setWindowStyle(NativeHandle handle, std::uint32_t style) {
    if (SkinnedWindow* target = windowFromHandle(handle)) target->setStyleWord(style);
}

void QtPlatform::setOpacity(NativeHandle handle, int alpha) {
    if (SkinnedWindow* target = windowFromHandle(handle)) {
        target->setWindowOpacity(std::clamp(alpha, 0, 255) / 255.0);
    }
}

RegionHandle QtPlatform::createRoundRectRegion(int left, int top, int right, int bottom,
                                               int ellipseWidth, int ellipseHeight) {
    QRegion region;
    for (const RowSpan& span :
         roundRectSpans(left, top, right, bottom, ellipseWidth, ellipseHeight)) {
        region += QRect(span.left, span.y, span.right - span.left, 1);
    }
    const RegionHandle handle = m_nextHandle++;
    m_regions[handle] = region;
    return handle;
}

bool QtPlatform::setWindowRegion(NativeHandle handle, RegionHandle region, bool redraw) {
    SkinnedWindow* target = windowFromHandle(handle);
    const auto it = m_regions.find(region);
    if (target == nullptr || it == m_regions.end()) return false;
    // The mask clips both drawing and mouse input to the shape.
    target->setMask(it->second);
    m_regions.erase(it);
    if (redraw) target->update();
    return true;
}

void QtPlatform::deleteRegion(RegionHandle region) { m_regions.erase(region); }

void QtPlatform::beginSystemMove(WindowId id) {
    SkinnedWindow* target = window(id);
    if (target == nullptr) return;
    QWindow* handle = target->windowHandle();
    if (handle == nullptr || !handle->startSystemMove()) target->beginManualMove();
}

// --- notification area and menus ---

void QtPlatform::setTrayIcon(WindowId id, const Bytes& iconFile, std::string_view tooltip) {
    // An icon belongs to its window: none for a window that is gone (a late timer tick).
    if (!isLoaded(id)) return;
    QSystemTrayIcon*& icon = m_trayIcons[id];
    if (icon == nullptr) {
        icon = new QSystemTrayIcon();
        QObject::connect(icon, &QSystemTrayIcon::activated, icon,
                         [this, id](QSystemTrayIcon::ActivationReason reason) {
                             const int code = trayCode(reason);
                             if (code == 0 || m_events[id] == nullptr) return;
                             ++m_trayHandlersRunning;
                             m_events[id]->onTrayEvent(code);
                             --m_trayHandlersRunning;
                             if (m_trayHandlersRunning == 0) deleteRetiredTrayIcons();
                         });
    }
    // The updater sets its icon again with every tooltip, once a second: decode it only
    // when the picture really changes.
    Bytes& shown = m_trayIconFiles[id];
    if (shown != iconFile) {
        icon->setIcon(iconFromIcoBytes(iconFile));
        shown = iconFile;
    }
    icon->setToolTip(toQString(tooltip));
    icon->show();
}

void QtPlatform::removeTrayIcon(WindowId id) {
    const auto it = m_trayIcons.find(id);
    if (it == m_trayIcons.end()) return;
    // Not hidden here: hiding destroys the icon's own window at once, and this may run
    // inside that window's mouse handler (a tray menu command that ends the window). While
    // a tray handler is on the stack (its menu runs a nested loop) the icon waits until the
    // outermost one has returned; otherwise it goes once this handler has returned.
    QSystemTrayIcon* icon = it->second;
    m_trayIcons.erase(it);
    m_trayIconFiles.erase(id);
    icon->disconnect();
    if (m_trayHandlersRunning > 0) {
        m_retiredTrayIcons.push_back(icon);
    } else {
        icon->deleteLater();
    }
}

void QtPlatform::deleteRetiredTrayIcons() {
    for (QSystemTrayIcon* icon : m_retiredTrayIcons) icon->deleteLater();
    m_retiredTrayIcons.clear();
}

void QtPlatform::popupMenu(WindowId id, std::string_view menu) {
    const ui::WindowDefinition& definition = ui::definition(id);
    const ui::ControlDefinition* menuDefinition = definition.control(menu);
    if (menuDefinition == nullptr || m_ending) return;
    const ui::MenuSkin* skin = nullptr;
    for (const ui::ControlDefinition& control : definition.controls) {
        if (control.skin) skin = &*control.skin;
    }
    const std::optional<std::string> chosen = execPopupMenu(*menuDefinition, skin);
    // The window may have gone while its menu was open (a download that finished).
    if (!chosen || !isLoaded(id) || m_events[id] == nullptr) return;
    m_events[id]->onMenuSelected(*chosen);
}

// --- time ---

void QtPlatform::wait(int ms) {
    if (m_ending) return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    runLoop(loop);
}

void QtPlatform::pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::int64_t QtPlatform::tickCount() const { return m_clock.elapsed(); }

// --- canvas ---

CanvasWidget* QtPlatform::canvas(const ControlRef& ref) const {
    SkinnedWindow* target = window(ref.window);
    if (target == nullptr) return nullptr;
    if (target != m_lastCanvasWindow || ref.name != m_lastCanvasName) {
        m_lastCanvasWindow = target;
        m_lastCanvasName = ref.name;
        m_lastCanvas = target->controlAs<CanvasWidget>(ref.name);
    }
    return m_lastCanvas;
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

PictureHandle QtPlatform::pictureFromBytes(const Bytes& imageFile) {
    const PictureHandle handle = m_nextHandle++;
    m_pictures[handle] = imageFromBytes(imageFile);
    return handle;
}

void QtPlatform::releasePicture(PictureHandle picture) { m_pictures.erase(picture); }

void QtPlatform::drawPicture(const ControlRef& ref, PictureHandle picture, int left, int top,
                             ColorRef transparent) {
    CanvasWidget* target = canvas(ref);
    const auto it = m_pictures.find(picture);
    if (target != nullptr && it != m_pictures.end()) {
        target->drawPicture(it->second, left, top, transparent);
    }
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
    if (CanvasWidget* target = canvas(ref)) target->setBackgroundPicture(imageFromBytes(imageFile));
}

// --- control properties ---

std::string QtPlatform::caption(const ControlRef& ref) const {
    const SkinnedWindow* target = window(ref.window);
    if (target == nullptr) return {};
    if (const auto* label = target->controlAs<QLabel>(ref.name)) return toStdString(label->text());
    if (const auto* button = target->controlAs<QAbstractButton>(ref.name)) {
        return toStdString(button->text());
    }
    return {};
}

void QtPlatform::setCaption(const ControlRef& ref, std::string_view text) {
    SkinnedWindow* target = window(ref.window);
    if (target == nullptr) return;
    if (auto* label = target->controlAs<QLabel>(ref.name)) {
        label->setText(toQString(text));
    } else if (auto* button = target->controlAs<QAbstractButton>(ref.name)) {
        button->setText(toQString(text));
    }
}

int QtPlatform::position(const ControlRef& ref) const {
    const SkinnedWindow* target = window(ref.window);
    const auto* bar = target == nullptr ? nullptr : target->controlAs<QProgressBar>(ref.name);
    return bar == nullptr ? 0 : bar->value();
}

void QtPlatform::setPosition(const ControlRef& ref, int position) {
    SkinnedWindow* target = window(ref.window);
    if (auto* bar = target == nullptr ? nullptr : target->controlAs<QProgressBar>(ref.name)) {
        bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
    }
}

void QtPlatform::setDisabled(const ControlRef& ref, bool disabled) {
    SkinnedWindow* target = window(ref.window);
    if (auto* widget = target == nullptr ? nullptr : target->controlAs<QWidget>(ref.name)) {
        widget->setDisabled(disabled);
    }
}

void QtPlatform::setTimerInterval(const ControlRef& ref, int ms) {
    SkinnedWindow* target = window(ref.window);
    auto* timer = target == nullptr ? nullptr : target->controlAs<QTimer>(ref.name);
    if (timer == nullptr) return;
    if (ms <= 0) {
        timer->stop();
    } else {
        timer->start(ms);
    }
}

int QtPlatform::selectedItemValue(const ControlRef& ref) const {
    const SkinnedWindow* target = window(ref.window);
    const auto* combo = target == nullptr ? nullptr : target->controlAs<QComboBox>(ref.name);
    return combo == nullptr ? 0 : combo->currentData().toInt();
}

void QtPlatform::setVisualStyle(int /*value*/) {
    // Qt always draws standard controls in the desktop's own style.
}

// --- shell, files, sound ---

void QtPlatform::openUrl(std::string_view url) { QDesktopServices::openUrl(QUrl(toQString(url))); }

void QtPlatform::openFile(std::string_view path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(toQString(path)));
}

// A folder that does not exist (no Downloads folder was ever made) is no answer: the
// caller then falls back to another one rather than writing where nothing can be written.
std::string QtPlatform::specialFolderPath(SpecialFolder folder) {
    const QString path = QStandardPaths::writableLocation(folder == SpecialFolder::Temp
                                                              ? QStandardPaths::TempLocation
                                                              : QStandardPaths::DownloadLocation);
    if (path.isEmpty() || !QFileInfo(path).isDir()) return {};
    return toStdString(QDir::toNativeSeparators(path + QLatin1Char('/')));
}

std::int64_t QtPlatform::fileSize(std::string_view path) {
    const QFileInfo info(toQString(path));
    return info.exists() ? info.size() : -1;
}

void QtPlatform::playSound(const Bytes& wavFile) { m_sound->play(wavFile); }

// --- assets and downloads ---

Bytes QtPlatform::asset(Asset which) const { return readResource(assetPath(which)); }

DownloadService& QtPlatform::downloads() { return *m_downloads; }

}  // namespace lanpo::qt
