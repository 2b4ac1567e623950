#include "platform/qt/controls/PictureWidgets.h"

#include <QFocusEvent>
#include <QPainter>

namespace lanpo::qt::controls {

PictureLabel::PictureLabel(QWidget* parent, QPixmap background)
    : QLabel(parent), m_background(std::move(background)) {}

void PictureLabel::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_background);
    }
    QLabel::paintEvent(event);
}

PicturePushButton::PicturePushButton(QWidget* parent, QPixmap picture)
    : QPushButton(parent), m_picture(std::move(picture)) {
    // Return presses the focused button, as in a dialog.
    setAutoDefault(true);
}

void PicturePushButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // A disabled button (a download already running) is shown faded.
    if (!isEnabled()) painter.setOpacity(0.55);
    painter.drawPixmap(0, 0, m_picture);
    if (m_focusMark.shown(hasFocus())) {
        painter.setOpacity(1.0);
        FocusMark::draw(painter, rect());
    }
}

void PicturePushButton::focusInEvent(QFocusEvent* event) {
    m_focusMark.focusIn(event->reason());
    QPushButton::focusInEvent(event);
}

}  // namespace lanpo::qt::controls
