#pragma once

#include <QAbstractButton>
#include <QPixmap>

#include "platform/qt/controls/FocusMark.h"

namespace lanpo::qt::controls {

// A picture-only push button: no frame or caption; shows its hover picture while the pointer
// is over it and its normal picture otherwise (also while held down). A click never gives it
// the focus; the window lets the keyboard reach it (Tab), and then Space, Return and keypad
// Enter press it and a focus mark shows on its face.
class GraphicButton : public QAbstractButton {
public:
    GraphicButton(QWidget* parent, QPixmap normal, QPixmap hover);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPixmap m_normal;
    QPixmap m_hover;
    bool m_hovered = false;
    FocusMark m_focusMark;
};

// Return, or keypad Enter, without other modifiers: the key that presses a focused button.
bool isReturnKey(const QKeyEvent& event);

}  // namespace lanpo::qt::controls
