#pragma once

#include <QRect>
#include <Qt>

class QPainter;

namespace lanpo::qt::controls {

// Whether the focus came to a control from the keyboard. Only then does a skinned control
// draw its focus mark, so that a window used with the mouse looks exactly as designed.
bool isKeyboardFocusReason(Qt::FocusReason reason);

class FocusMark {
public:
    // A window coming back to the front keeps the mark as it was when the window was left.
    void focusIn(Qt::FocusReason reason) {
        if (reason != Qt::ActiveWindowFocusReason) m_fromKeyboard = isKeyboardFocusReason(reason);
    }
    bool shown(bool hasFocus) const { return hasFocus && m_fromKeyboard; }

    // The mark: a dotted white frame just inside `area`, visible on the skin's dark faces.
    static void draw(QPainter& painter, const QRect& area);

private:
    bool m_fromKeyboard = false;
};

}  // namespace lanpo::qt::controls
