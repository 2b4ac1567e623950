/*
 * Decides whether a focus change came from the keyboard and draws the dotted frame that skinned
 * controls show when it did.
 */
#include "platform/qt/controls/FocusMark.h"

#include <QPainter>
#include <QPen>

namespace lanpo::qt::controls {

// Only Tab, Shift+Tab and shortcuts count. Mouse, popup and other reasons leave the mark hidden.
bool isKeyboardFocusReason(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

void FocusMark::draw(QPainter& painter, const QRect& area) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    // With a 1-pixel pen, drawRect covers one more pixel than the width. On a 72 x 31 button the
    // frame runs from x 2 to x 69, leaving 2 pixels on each side.
    painter.drawRect(area.adjusted(2, 2, -3, -3));
    painter.restore();
}

}  // namespace lanpo::qt::controls
