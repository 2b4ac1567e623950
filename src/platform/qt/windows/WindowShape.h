#pragma once
// The shape a window is cut to: a rectangle with its corners cut by quarter-ellipses, given
// in logical pixels as the program lays its windows out. On a high-density screen it is cut
// again in the screen's own pixels, so that the corners are as fine as the pictures drawn
// for that density instead of steps of two pixels.

#include <QPainterPath>
#include <QRect>
#include <QRegion>
#include <QSizeF>
#include <vector>

namespace lanpo::qt::windows {

class WindowShape {
public:
    WindowShape() = default;  // none: the whole window
    WindowShape(const QRect& rect, const QSizeF& ellipse);

    bool isEmpty() const { return m_rect.isEmpty(); }

    // The shape's pixels on a screen of device pixel ratio `ratio`, in that screen's pixels
    // from the window's origin.
    QRegion devicePixels(double ratio) const;
    // The logical pixels of which any part is inside: what Qt must paint and what takes the
    // pointer (the whole shape at ratio 1).
    QRegion covering(double ratio) const;
    // Those device pixels as a path in logical coordinates, for a painter's clip, and the
    // device pixels of the corners outside the shape, which a compositor shows unless they
    // are cleared.
    QPainterPath inside(double ratio) const;
    QPainterPath outside(double ratio) const;
    // The four corner squares of the bounding rectangle that hold every pixel outside the
    // shape, whatever the ratio.
    std::vector<QRect> corners() const;

private:
    QRect m_rect;
    QSizeF m_ellipse;
};

}  // namespace lanpo::qt::windows
