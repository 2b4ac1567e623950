#include "platform/qt/controls/GraphicButton.h"

#include <QPainter>

namespace lanpo::qt::controls {

GraphicButton::GraphicButton(QWidget* parent, QPixmap normal, QPixmap hover)
    : QAbstractButton(parent), m_normal(std::move(normal)), m_hover(std::move(hover)) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void GraphicButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // Pictures larger than the button (the 72 x 32 faces on 72 x 31 buttons) lose their
    // bottom rows rather than being squeezed.
    painter.drawPixmap(0, 0, m_hovered ? m_hover : m_normal);
}

void GraphicButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void GraphicButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace lanpo::qt::controls
