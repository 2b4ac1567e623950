#include "platform/qt/windows/SkinnedWindow.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "platform/qt/Conversions.h"
#include "platform/qt/controls/ControlFactory.h"
#include "platform/qt/controls/GraphicButton.h"
#include "platform/qt/images/ImageLoading.h"
#include "platform/qt/windowsystem/NativeShape.h"
#include "platform/qt/windowsystem/WindowManagerState.h"
#include "platform/qt/windowsystem/WindowSystem.h"

namespace lanpo::qt::windows {

namespace {

WindowEvents& noHandlers() {
    static WindowEvents none;
    return none;
}

// A corner of the window, above every control, that clears the pixels outside the window's
// shape. The window is translucent, so the desktop shows there on every window system: X11
// cuts the window to its shape anyway, but Wayland takes the mask for the input region only,
// and XWayland composes the window's pixels whatever its X11 shape says. The pixels are those
// of the screen the window is on, so that a corner is cut as finely as the screen shows it;
// the pixels of the corner inside the shape keep what lies below.
class CutOut : public QWidget {
public:
    // `outside`: the window's pixels outside its shape, in the window's coordinates.
    CutOut(QWidget* window, const QRect& corner, const QPainterPath& outside)
        : QWidget(window), m_outside(outside) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(corner);
        show();
        raise();
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.translate(-pos());
        painter.fillPath(m_outside, Qt::transparent);
    }

private:
    QPainterPath m_outside;
};

}  // namespace

SkinnedWindow::SkinnedWindow(const WindowDefinition& definition, QWidget* owner,
                             WindowEvents* events, browser::BrowserContext& browsers)
    // A window with an owner is a dialog: the window system then keeps it above its owner
    // (transient-for), so a click on the owner cannot bury a dialog that blocks it.
    : QWidget(owner, (owner != nullptr ? Qt::Dialog : Qt::Window) | Qt::FramelessWindowHint),
      m_definition(definition),
      m_events(events != nullptr ? events : &noHandlers()),
      m_styleWord(kPopupStyle) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Transparent where the shape cuts the window (setShape), on every window system.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(toQString(definition.title));
    setFixedSize(definition.width, definition.height);
    if (!definition.icon.empty()) {
        setWindowIcon(images::iconFromResource(definition.icon));
    }
    setCursor(images::cursorFor(definition.pointer));
    m_backgroundPicture = images::pixmapFromResource(definition.backgroundPicture);
    if (!m_backgroundPicture.isNull() || definition.backColor) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    move(definition.left, definition.top);
    buildControls(browsers);
    arrangeKeyboardFocus();
    setAccessibleDescription(toQString(definition.description));
    m_lastSize = size();
}

// The keyboard reaches the controls of the definition's Tab order, in that order, and only
// those; a click gives the focus only to the controls that take it. The first one has the
// focus when the window opens (a dialog's default button, so that Return and Space agree).
// F6 and Shift+F6 move between them as well, also out of a page that keeps Tab to itself.
void SkinnedWindow::arrangeKeyboardFocus() {
    for (const ControlDefinition& d : m_definition.controls) {
        auto* widget = qobject_cast<QWidget*>(control(d.name));
        if (widget == nullptr) continue;
        if (std::ranges::find(m_definition.tabOrder, d.name) != m_definition.tabOrder.end()) {
            widget->setFocusPolicy(d.takesFocus ? Qt::StrongFocus : Qt::TabFocus);
        } else if (d.takesFocus) {
            widget->setFocusPolicy(Qt::ClickFocus);
        }
    }
    for (std::size_t i = 0; i < m_definition.tabOrder.size(); ++i) {
        QWidget* widget = tabStop(i);
        if (widget == nullptr) continue;
        if (i == 0) widget->setFocus(Qt::OtherFocusReason);
        if (QWidget* next = tabStop(i + 1)) setTabOrder(widget, next);
    }
    offerMenuToKeyboard();
    if (m_definition.tabOrder.empty()) return;
    auto* forward = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(forward, &QShortcut::activated, this, [this] { moveFocusAmongTabStops(1); });
    auto* backward = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), this);
    connect(backward, &QShortcut::activated, this, [this] { moveFocusAmongTabStops(-1); });
}

// The menu key and Shift+F10 ask for the window's menu, the tray's commands: they are
// otherwise out of the keyboard's reach, where the tray takes no keys or there is none.
// Shortcuts of the window, so that they reach it from the page too, which would keep the
// keys for a menu of its own.
void SkinnedWindow::offerMenuToKeyboard() {
    if (m_definition.trayMenu.empty()) return;
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this] { m_events->onMenuKey(); });
    }
}

QWidget* SkinnedWindow::tabStop(std::size_t index) const {
    if (index >= m_definition.tabOrder.size()) return nullptr;
    return qobject_cast<QWidget*>(control(m_definition.tabOrder[index]));
}

void SkinnedWindow::moveFocusAmongTabStops(int step) {
    const auto count = static_cast<int>(m_definition.tabOrder.size());
    int current = -1;
    const QWidget* focused = focusWidget();
    for (int i = 0; i < count; ++i) {
        const QWidget* stop = tabStop(static_cast<std::size_t>(i));
        if (stop != nullptr && focused != nullptr &&
            (stop == focused || stop->isAncestorOf(focused))) {
            current = i;
        }
    }
    for (int tried = 1; tried <= count; ++tried) {
        const int index = ((current + step * tried) % count + count) % count;
        QWidget* stop = tabStop(static_cast<std::size_t>(index));
        if (stop != nullptr && stop->isVisible() && stop->isEnabled()) {
            stop->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    }
}

void SkinnedWindow::buildControls(browser::BrowserContext& browsers) {
    // Earlier controls lie above later ones: create them from the last to the first, since
    // Qt stacks a new child above its older siblings.
    for (auto it = m_definition.controls.rbegin(); it != m_definition.controls.rend(); ++it) {
        addControl(it->name, controls::createControl(*it, *this, events(), browsers));
    }
}

void SkinnedWindow::addControl(std::string_view name, QObject* control) {
    if (control != nullptr) m_controls.emplace(std::string(name), control);
}

QObject* SkinnedWindow::control(std::string_view name) const {
    const auto it = m_controls.find(name);
    return it == m_controls.end() ? nullptr : it->second;
}

void SkinnedWindow::setStyleWord(std::uint32_t style) {
    // Changing window flags of an existing native window makes Qt create a new one, which
    // would invalidate the handle callers hold; a frameless window's system menu is the
    // window manager's anyway, so the flag only goes along while no native window exists.
    if (!testAttribute(Qt::WA_WState_Created)) {
        setWindowFlag(Qt::WindowSystemMenuHint, (style & kSystemMenuStyle) != 0);
    }
    m_styleWord = style;
}

void SkinnedWindow::setShape(const WindowShape& shape) {
    m_shape = shape;
    // Cut at the screen's ratio once, for every paint to come: the window is shaped again
    // whenever its size changes.
    m_clip = shape.inside(devicePixelRatioF());
    // An X11 server cuts the window to its shape itself. Only a Wayland compositor (natively
    // or through XWayland) shows the pixels outside it, which must then be cleared. Beside a
    // native control (the browser's view) the clearing widgets would become native windows
    // too, so they are made only where they are needed.
    if (windowsystem::isWaylandSession()) cutOutsideOfShape();
    // Qt paints nothing outside a window's mask once it has one, so what was painted there
    // before (a window shaped while shown) is cleared first.
    for (const QPointer<QWidget>& cutOut : m_cutOuts) cutOut->repaint();
    // The mask keeps the pointer's input inside the shape and tells Qt what to paint: every
    // logical pixel of which the screen shows a part.
    setMask(shape.covering(devicePixelRatioF()));
    applyNativeShape();
}

// Qt scales the mask's logical pixels; where the window system takes the screen's own
// pixels, the corners are cut in them. Qt sets its mask again when it makes the native
// window, so this follows it there too (showEvent).
void SkinnedWindow::applyNativeShape() {
    if (m_shape.isEmpty() || !testAttribute(Qt::WA_WState_Created) || windowHandle() == nullptr) {
        return;
    }
    const double ratio = devicePixelRatioF();
    if (qFuzzyCompare(ratio, 1.0)) return;
    windowsystem::setNativeShape(*windowHandle(), m_shape.devicePixels(ratio));
}

void SkinnedWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    applyNativeShape();
}

void SkinnedWindow::cutOutsideOfShape() {
    for (const QPointer<QWidget>& cutOut : m_cutOuts) delete cutOut.data();
    m_cutOuts.clear();
    const QPainterPath outside = m_shape.outside(devicePixelRatioF());
    for (const QRect& corner : m_shape.corners()) {
        m_cutOuts.emplace_back(new CutOut(this, corner, outside));
    }
}

void SkinnedWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (!m_shape.isEmpty()) painter.setClipPath(m_clip);
    if (m_definition.backColor) {
        painter.fillRect(rect(), fromDefinitionRgb(*m_definition.backColor));
    } else if (m_backgroundPicture.isNull()) {
        // A translucent window gets no background of the system's: paint it as Qt would.
        painter.fillRect(rect(), palette().window());
    }
    if (!m_backgroundPicture.isNull()) painter.drawPixmap(0, 0, m_backgroundPicture);
}

// Qt hides a window's controls when it is minimised and shows them again when the window
// system reports it back from the minimised state. Wayland has no minimised state to report:
// Qt's plugin takes the request back at once (the compositor may have ignored it), and the
// report of the window as normal again says nothing of a minimised state left behind, so the
// controls would stay hidden: a blank window, the page hidden for good. The report is then
// completed as one of a return from the minimised state.
void SkinnedWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const bool wasMinimised =
        (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized) != 0;
    if (isMinimized()) {
        if (!wasMinimised) m_controlsHiddenByMinimise = true;
        return;
    }
    const bool controlsLeftHidden = m_controlsHiddenByMinimise && !wasMinimised;
    m_controlsHiddenByMinimise = false;
    if (controlsLeftHidden) {
        QWindowStateChangeEvent restored(windowState() | Qt::WindowMinimized);
        QCoreApplication::sendEvent(this, &restored);
    }
}

// A minimise request on XWayland goes to the compositor, which may keep the window on screen
// (sway does for the focused window) and answers with the normal WM_STATE. Qt reports no state
// change then (it never saw the window minimised), so its controls and page would stay hidden
// inside a window on screen: the request is taken back once the answer is in.
bool SkinnedWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (eventType == "xcb_generic_event_t" && windowsystem::isWindowManagerStateChange(message) &&
        windowsystem::isXWayland()) {
        // After Qt has taken the change in itself.
        QTimer::singleShot(0, this, [this] { takeBackRefusedMinimise(); });
    }
    return QWidget::nativeEvent(eventType, message, result);
}

void SkinnedWindow::takeBackRefusedMinimise() {
    if (!isMinimized() || windowHandle() == nullptr) return;
    if (windowsystem::isIconified(*windowHandle()) == false) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
}

void SkinnedWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (size() == m_lastSize) return;
    m_lastSize = size();
    m_events->onSizeChanged();
}

void SkinnedWindow::closeEvent(QCloseEvent* event) {
    // The window is destroyed by the platform (deleteLater), not by Qt's close handling.
    event->ignore();
    if (m_events->onCloseRequest() && m_closeAccepted) m_closeAccepted();
}

// A click never gives a graphic button the focus, so the keys that the focused control does
// not take come to the window whatever was clicked last. A key clicks the button as the mouse
// does: the handlers cannot tell the two apart. Held keys click once.
void SkinnedWindow::keyPressEvent(QKeyEvent* event) {
    if (QAbstractButton* button = buttonForKey(*event)) {
        if (!event->isAutoRepeat()) button->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

QAbstractButton* SkinnedWindow::buttonForKey(const QKeyEvent& event) const {
    std::string_view name;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (event.key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        name = m_definition.cancelButton;
    } else if (controls::isReturnKey(event)) {
        name = m_definition.defaultButton;
    }
    return name.empty() ? nullptr : qobject_cast<QAbstractButton*>(control(name));
}

void SkinnedWindow::beginManualMove() {
    m_manualMove = true;
    m_moveOffset = QCursor::pos() - pos();
    grabMouse();
}

void SkinnedWindow::mouseMoveEvent(QMouseEvent* event) {
    if (m_manualMove) {
        move(event->globalPosition().toPoint() - m_moveOffset);
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void SkinnedWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (m_manualMove && event->button() == Qt::LeftButton) {
        m_manualMove = false;
        releaseMouse();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace lanpo::qt::windows
