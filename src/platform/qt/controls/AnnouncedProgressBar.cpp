#include "platform/qt/controls/AnnouncedProgressBar.h"

#include <QStyleOptionProgressBar>
#include <QStylePainter>
#include <algorithm>

namespace lanpo::qt::controls {

AnnouncedProgressBar::AnnouncedProgressBar(QWidget* parent) : QProgressBar(parent) {
    // The AT-SPI value carries no text: the percentage is told as the description.
    connect(this, &QProgressBar::valueChanged, this, [this] {
        if (accessibleDescription() != text()) setAccessibleDescription(text());
    });
}

void AnnouncedProgressBar::setPosition(int position) {
    position = std::clamp(position, minimum(), maximum());
    if (position == m_position) return;
    m_position = position;
    update();
    m_announcements.changed();
}

// As QProgressBar paints itself, at the shown position rather than the told value.
void AnnouncedProgressBar::paintEvent(QPaintEvent* /*event*/) {
    QStylePainter painter(this);
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    option.progress = m_position;
    painter.drawControl(QStyle::CE_ProgressBar, option);
}

}  // namespace lanpo::qt::controls
