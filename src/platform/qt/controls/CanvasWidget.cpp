#include "platform/qt/controls/CanvasWidget.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/qt/controls/GraphicButton.h"

#include "platform/qt/Conversions.h"

namespace lanpo::qt::controls {

CanvasWidget::CanvasWidget(QWidget* parent, QColor background, const QImage& picture, int scale)
    : QWidget(parent), m_scale(scale), m_backgroundColor(background), m_backgroundPicture(picture) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect CanvasWidget::pixelsOf(const QRect& logical) const {
    return QRect(logical.topLeft() * m_scale, logical.size() * m_scale);
}

void CanvasWidget::rebuildBackground() {
    m_background = QImage(size() * m_scale, QImage::Format_RGB32);
    m_background.setDevicePixelRatio(m_scale);
    m_background.fill(m_backgroundColor);
    if (!m_backgroundPicture.isNull()) {
        QPainter painter(&m_background);
        painter.drawImage(0, 0, m_backgroundPicture);
    }
}

void CanvasWidget::markDirty(const QRect& rect) {
    if (m_dirty.isEmpty()) {
        QMetaObject::invokeMethod(this, &CanvasWidget::requestRepaint, Qt::QueuedConnection);
    }
    m_dirty |= rect;
}

void CanvasWidget::requestRepaint() {
    update(m_dirty);
    m_dirty = QRect();
}

void CanvasWidget::resizeEvent(QResizeEvent* /*event*/) {
    const QImage old = m_surface;
    rebuildBackground();
    m_surface = m_background;
    if (!old.isNull()) {
        QPainter painter(&m_surface);
        painter.drawImage(0, 0, old);
    }
}

ColorRef CanvasWidget::readPixel(int x, int y) const {
    if (!m_surface.valid(x, y)) return 0;
    return toColorRef(m_surface.pixel(x, y));
}

void CanvasWidget::writePixel(int x, int y, ColorRef color) {
    if (!m_surface.valid(x, y)) return;
    m_surface.setPixel(x, y, toQRgb(color));
    markDirty(QRect(x / m_scale, y / m_scale, 1, 1));
}

void CanvasWidget::restoreRect(const QRect& rect) {
    const QRect clipped = rect & this->rect();
    if (clipped.isEmpty()) return;
    QPainter painter(&m_surface);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(clipped.topLeft(), m_background, pixelsOf(clipped));
    markDirty(clipped);
}

// The colour key is matched pixel for pixel, so a picture of another scale is brought to
// the canvas's by repeating or dropping pixels, never by blending them.
void CanvasWidget::drawPicture(const QImage& picture, int left, int top, ColorRef transparent) {
    const QSize logical = picture.deviceIndependentSize().toSize();
    QImage source = picture.convertToFormat(QImage::Format_RGB32);
    if (source.size() != logical * m_scale) source = source.scaled(logical * m_scale);
    const QRgb key = toQRgb(transparent) & 0xFFFFFF;
    const QPoint at = QPoint(left, top) * m_scale;
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = source.pixel(x, y);
            if ((pixel & 0xFFFFFF) == key || !m_surface.valid(at.x() + x, at.y() + y)) continue;
            m_surface.setPixel(at.x() + x, at.y() + y, pixel);
        }
    }
    markDirty(QRect(QPoint(left, top), logical));
}

void CanvasWidget::setBackgroundPicture(const QImage& picture) {
    m_backgroundPicture = picture;
    if (picture.devicePixelRatio() == 1 && picture.size() == m_surface.size()) {
        m_backgroundPicture.setDevicePixelRatio(m_scale);
    }
    rebuildBackground();
    m_surface = m_background;
    markDirty(rect());
}

// The whole surface is mapped onto the whole canvas, clipped to the part to repaint: on a
// fractional screen ratio a screen pixel on the edge of that part then gets the same blend
// of the surface's pixels as in a full repaint, and a recoloured area leaves no seam.
void CanvasWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), m_surface);
    if (m_focusMark.shown(focusedButton() >= 0)) {
        FocusMark::draw(painter, m_buttons.at(static_cast<std::size_t>(m_focusedButton)).rect);
    }
}

void CanvasWidget::pressPaintedButton(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_buttons.size() || !m_mouseHandler) {
        return;
    }
    const QPoint middle = m_buttons.at(static_cast<std::size_t>(index)).rect.center();
    m_mouseHandler(MouseEvent::Move, middle.x(), middle.y());
    m_mouseHandler(MouseEvent::LeftDown, middle.x(), middle.y());
    m_mouseHandler(MouseEvent::LeftUp, middle.x(), middle.y());
}

void CanvasWidget::focusInEvent(QFocusEvent* event) {
    m_focusMark.focusIn(event->reason());
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::ShortcutFocusReason) {
        m_focusedButton = 0;
    } else if (event->reason() == Qt::BacktabFocusReason) {
        m_focusedButton = static_cast<int>(m_buttons.size()) - 1;
    }
    focusButton(m_focusedButton);
}

void CanvasWidget::focusOutEvent(QFocusEvent* /*event*/) { updateFocusMark(); }

void CanvasWidget::focusButton(int index) {
    if (m_buttons.empty()) return;
    updateFocusMark();
    m_focusedButton = std::clamp(index, 0, static_cast<int>(m_buttons.size()) - 1);
    updateFocusMark();
    // A screen reader follows the focus from one painted button to the other.
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(m_focusedButton);
    QAccessible::updateAccessibility(&focus);
}

void CanvasWidget::updateFocusMark() {
    if (m_focusedButton >= 0 && static_cast<std::size_t>(m_focusedButton) < m_buttons.size()) {
        update(m_buttons.at(static_cast<std::size_t>(m_focusedButton)).rect);
    }
}

void CanvasWidget::keyPressEvent(QKeyEvent* event) {
    if (m_buttons.empty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    if ((event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) ||
        isReturnKey(*event)) {
        if (!event->isAutoRepeat()) pressPaintedButton(m_focusedButton);
    } else if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Up) {
        focusButton(m_focusedButton - 1);
    } else if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Down) {
        focusButton(m_focusedButton + 1);
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Tab goes through the painted buttons before it leaves the canvas.
bool CanvasWidget::focusNextPrevChild(bool next) {
    const int target = m_focusedButton + (next ? 1 : -1);
    if (hasFocus() && target >= 0 && static_cast<std::size_t>(target) < m_buttons.size()) {
        focusButton(target);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
    if (m_mouseHandler) {
        const QPoint p = event->position().toPoint();
        m_mouseHandler(MouseEvent::Move, p.x(), p.y());
    }
}

// The other buttons' presses and releases are left unaccepted: Qt sends the context menu
// request only for a right button's event that nobody took (from Qt 6.8 on).
void CanvasWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    if (m_mouseHandler) {
        const QPoint p = event->position().toPoint();
        m_mouseHandler(MouseEvent::LeftDown, p.x(), p.y());
    }
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    if (m_mouseHandler) {
        const QPoint p = event->position().toPoint();
        m_mouseHandler(MouseEvent::LeftUp, p.x(), p.y());
    }
}

// The pointer's request alone (the right button, at the moment the system's convention
// says): the keyboard's reaches the window as its menu key.
void CanvasWidget::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() != QContextMenuEvent::Mouse || !m_mouseHandler) return;
    event->accept();
    m_mouseHandler(MouseEvent::ContextMenu, event->pos().x(), event->pos().y());
}

}  // namespace lanpo::qt::controls
