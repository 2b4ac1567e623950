#include "platform/qt/SkinnedWindow.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/ControlFactory.h"
#include "platform/qt/Conversions.h"
#include "platform/qt/ImageLoading.h"

namespace lanpo::qt {

namespace {

WindowEvents& noHandlers() {
    static WindowEvents none;
    return none;
}

}  // namespace

SkinnedWindow::SkinnedWindow(const ui::WindowDefinition& definition, QWidget* owner,
                             WindowEvents* events, QString webHost)
    // A window with an owner is a dialog: the window system then keeps it above its owner
    // (transient-for), so a click on the owner cannot bury a dialog that blocks it.
    : QWidget(owner, (owner != nullptr ? Qt::Dialog : Qt::Window) | Qt::FramelessWindowHint),
      m_definition(definition),
      m_events(events != nullptr ? events : &noHandlers()),
      m_styleWord(kPopupStyle) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(toQString(definition.title));
    setFixedSize(definition.width, definition.height);
    if (!definition.icon.empty()) {
        setWindowIcon(iconFromIcoBytes(readResource(definition.icon)));
    }
    setCursor(cursorFor(definition.pointer));
    m_backgroundPicture = QPixmap::fromImage(imageFromResource(definition.backgroundPicture));
    if (!m_backgroundPicture.isNull() || definition.backColor) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    move(definition.left, definition.top);
    buildControls(webHost);
    m_lastSize = size();
}

void SkinnedWindow::buildControls(const QString& webHost) {
    // Earlier controls lie above later ones: create them from the last to the first, since
    // Qt stacks a new child above its older siblings.
    for (auto it = m_definition.controls.rbegin(); it != m_definition.controls.rend(); ++it) {
        addControl(it->name, createControl(*it, *this, webHost));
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

void SkinnedWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (m_definition.backColor) {
        painter.fillRect(rect(), fromDefinitionRgb(*m_definition.backColor));
    }
    if (!m_backgroundPicture.isNull()) painter.drawPixmap(0, 0, m_backgroundPicture);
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

// The graphic buttons never take the focus, so the keys come to the window whatever was
// clicked last. A key clicks the button as the mouse does: the handlers cannot tell the two
// apart. Held keys click once.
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
    } else if ((event.key() == Qt::Key_Return && modifiers == Qt::NoModifier) ||
               (event.key() == Qt::Key_Enter &&
                (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier)) {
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

}  // namespace lanpo::qt
