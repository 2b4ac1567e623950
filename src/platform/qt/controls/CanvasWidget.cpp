#include "platform/qt/controls/CanvasWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/Conversions.h"

namespace lanpo::qt::controls {

CanvasWidget::CanvasWidget(QWidget* parent, QColor background, const QImage& picture)
    : QWidget(parent), m_backgroundColor(background), m_backgroundPicture(picture) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasWidget::rebuildBackground() {
    m_background = QImage(size(), QImage::Format_RGB32);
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
    markDirty(QRect(x, y, 1, 1));
}

void CanvasWidget::restoreRect(const QRect& rect) {
    const QRect clipped = rect & m_surface.rect();
    if (clipped.isEmpty()) return;
    QPainter painter(&m_surface);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(clipped.topLeft(), m_background, clipped);
    markDirty(clipped);
}

void CanvasWidget::drawPicture(const QImage& picture, int left, int top, ColorRef transparent) {
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb key = toQRgb(transparent) & 0xFFFFFF;
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = source.pixel(x, y);
            if ((pixel & 0xFFFFFF) == key || !m_surface.valid(left + x, top + y)) continue;
            m_surface.setPixel(left + x, top + y, pixel);
        }
    }
    markDirty(QRect(left, top, source.width(), source.height()));
}

void CanvasWidget::setBackgroundPicture(const QImage& picture) {
    m_backgroundPicture = picture;
    rebuildBackground();
    m_surface = m_background;
    markDirty(rect());
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), m_surface, event->rect());
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
    if (m_mouseHandler) {
        const QPoint p = event->position().toPoint();
        m_mouseHandler(MouseEvent::Move, p.x(), p.y());
    }
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_mouseHandler) {
        const QPoint p = event->position().toPoint();
        m_mouseHandler(MouseEvent::LeftDown, p.x(), p.y());
    }
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_mouseHandler) {
        const QPoint p = event->position().toPoint();
        m_mouseHandler(MouseEvent::LeftUp, p.x(), p.y());
    }
}

}  // namespace lanpo::qt::controls
