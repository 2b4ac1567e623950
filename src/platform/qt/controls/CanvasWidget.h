#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/Types.h"
#include "platform/WindowEvents.h"
#include "platform/qt/controls/FocusMark.h"

namespace lanpo::qt::controls {

// A retained drawing surface: what is drawn stays until drawn over or restored from the
// background (colour plus picture at natural size from the top-left corner). Drawing only
// widens one pending dirty rectangle; a single repaint request for it goes out when the
// event loop next turns, so recolouring a few hundred pixels one at a time costs one
// repaint and no per-pixel bookkeeping in Qt.
//
// On a high-density screen the canvas holds `scale` × `scale` pixels for each logical pixel
// (its pictures are drawn at that scale): positions, rectangles and the mouse are logical,
// while reading and writing a pixel addresses the canvas's own pixels, so that a
// recolouring keeps every pixel of the finer picture. A fractional screen ratio shows the
// canvas scaled down smoothly.
//
// Buttons painted onto the canvas are not controls, yet the keyboard reaches them: once the
// canvas has the focus, Tab, Shift+Tab and the arrow keys move between them, and Space or
// Return presses the one with the focus, as a click of the mouse on its middle does.
class CanvasWidget : public QWidget {
    Q_OBJECT

public:
    using MouseHandler = std::function<void(MouseEvent, int x, int y)>;

    struct PaintedButton {
        QString name;
        QRect rect;
    };

    CanvasWidget(QWidget* parent, QColor background, const QImage& picture, int scale = 1);

    int scale() const { return m_scale; }

    void setMouseHandler(MouseHandler handler) { m_mouseHandler = std::move(handler); }

    ColorRef readPixel(int x, int y) const;
    void writePixel(int x, int y, ColorRef color);
    void restoreRect(const QRect& rect);
    void drawPicture(const QImage& picture, int left, int top, ColorRef transparent);
    QImage capture() const { return m_surface; }
    // A picture without a ratio of its own whose size is that of the canvas's pixels (its
    // capture) is taken at the canvas's scale.
    void setBackgroundPicture(const QImage& picture);

    void setPaintedButtons(std::vector<PaintedButton> buttons) { m_buttons = std::move(buttons); }
    const std::vector<PaintedButton>& paintedButtons() const { return m_buttons; }
    // The painted button with the keyboard focus, or -1.
    int focusedButton() const { return hasFocus() ? m_focusedButton : -1; }
    // Runs what a click on the button's middle runs: the mouse handler's move, press and
    // release there.
    void pressPaintedButton(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void focusButton(int index);
    void updateFocusMark();
    void rebuildBackground();
    void markDirty(const QRect& rect);
    void requestRepaint();
    QRect pixelsOf(const QRect& logical) const;

    int m_scale;
    QColor m_backgroundColor;
    QImage m_backgroundPicture;
    QImage m_background;  // colour + picture, the canvas's size (in its pixels)
    QImage m_surface;     // what the canvas shows
    MouseHandler m_mouseHandler;
    QRect m_dirty;  // drawn since the last repaint request
    std::vector<PaintedButton> m_buttons;
    int m_focusedButton = 0;
    FocusMark m_focusMark;
};

}  // namespace lanpo::qt::controls
