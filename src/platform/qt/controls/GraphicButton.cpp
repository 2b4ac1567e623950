#include "platform/qt/controls/GraphicButton.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

namespace lanpo::qt::controls {

bool isReturnKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    return (event.key() == Qt::Key_Return && modifiers == Qt::NoModifier) ||
           (event.key() == Qt::Key_Enter && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier);
}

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
    if (m_focusMark.shown(hasFocus())) FocusMark::draw(painter, rect());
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

void GraphicButton::focusInEvent(QFocusEvent* event) {
    m_focusMark.focusIn(event->reason());
    QAbstractButton::focusInEvent(event);
}

// Space is the button's own (pressed down, clicked on release); Return clicks at once, as
// it does on a dialog's focused button. Held keys click once.
void GraphicButton::keyPressEvent(QKeyEvent* event) {
    if (isReturnKey(*event)) {
        if (!event->isAutoRepeat()) click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

}  // namespace lanpo::qt::controls
