#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>
#include <functional>

#include "platform/Types.h"
#include "platform/WindowEvents.h"

namespace lanpo::qt::controls {

// A retained drawing surface: what is drawn stays until drawn over or restored from the
// background (colour plus picture at natural size from the top-left corner). Drawing only
// widens one pending dirty rectangle; a single repaint request for it goes out when the
// event loop next turns, so recolouring a few hundred pixels one at a time costs one
// repaint and no per-pixel bookkeeping in Qt.
class CanvasWidget : public QWidget {
public:
    using MouseHandler = std::function<void(MouseEvent, int x, int y)>;

    CanvasWidget(QWidget* parent, QColor background, const QImage& picture);

    void setMouseHandler(MouseHandler handler) { m_mouseHandler = std::move(handler); }

    ColorRef readPixel(int x, int y) const;
    void writePixel(int x, int y, ColorRef color);
    void restoreRect(const QRect& rect);
    void drawPicture(const QImage& picture, int left, int top, ColorRef transparent);
    QImage capture() const { return m_surface; }
    void setBackgroundPicture(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildBackground();
    void markDirty(const QRect& rect);
    void requestRepaint();

    QColor m_backgroundColor;
    QImage m_backgroundPicture;
    QImage m_background;  // colour + picture, the canvas's size
    QImage m_surface;     // what the canvas shows
    MouseHandler m_mouseHandler;
    QRect m_dirty;  // drawn since the last repaint request
};

}  // namespace lanpo::qt::controls
