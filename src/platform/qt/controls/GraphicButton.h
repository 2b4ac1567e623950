#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace lanpo::qt::controls {

// A picture-only push button: no frame, caption or focus mark; shows its hover picture
// while the pointer is over it and its normal picture otherwise (also while held down).
// It never takes the keyboard focus.
class GraphicButton : public QAbstractButton {
public:
    GraphicButton(QWidget* parent, QPixmap normal, QPixmap hover);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPixmap m_normal;
    QPixmap m_hover;
    bool m_hovered = false;
};

}  // namespace lanpo::qt::controls
