#include "platform/qt/windows/WindowShape.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/RoundRect.h"

namespace lanpo::qt::windows {

namespace {

// A logical coordinate on a screen of `ratio`, rounded as Qt rounds a window's geometry.
int toDevice(int logical, double ratio) { return static_cast<int>(std::lround(logical * ratio)); }

QRectF toLogical(const QRect& device, double ratio) {
    return {device.x() / ratio, device.y() / ratio, device.width() / ratio,
            device.height() / ratio};
}

// The bounding rectangle in device pixels: each edge scaled and rounded, as Qt sizes the
// window's surface.
QRect deviceRect(const QRect& logical, double ratio) {
    const int left = toDevice(logical.left(), ratio);
    const int top = toDevice(logical.top(), ratio);
    return {QPoint(left, top), QPoint(toDevice(logical.left() + logical.width(), ratio) - 1,
                                      toDevice(logical.top() + logical.height(), ratio) - 1)};
}

}  // namespace

WindowShape::WindowShape(const QRect& rect, const QSizeF& ellipse)
    : m_rect(rect), m_ellipse(ellipse) {}

QRegion WindowShape::devicePixels(double ratio) const {
    QRegion region;
    if (isEmpty()) return region;
    const QRect whole = deviceRect(m_rect, ratio);
    // The rows top to bottom, each run of equal rows one band: the banded form QRegion keeps,
    // so it takes them at once instead of merging row after row.
    std::vector<QRect> bands;
    for (const RowSpan& span : roundRectSpans(
             whole.left(), whole.top(), whole.left() + whole.width(), whole.top() + whole.height(),
             m_ellipse.width() * ratio, m_ellipse.height() * ratio)) {
        const QRect row(span.left, span.y, span.right - span.left, 1);
        if (!bands.empty() && bands.back().left() == row.left() &&
            bands.back().right() == row.right() && bands.back().bottom() + 1 == row.top()) {
            bands.back().setBottom(row.top());
        } else {
            bands.push_back(row);
        }
    }
    region.setRects(bands.data(), static_cast<int>(bands.size()));
    return region;
}

QRegion WindowShape::covering(double ratio) const {
    QRegion region;
    for (const QRect& device : devicePixels(ratio)) {
        const QRectF logical = toLogical(device, ratio);
        // A device pixel that a rounding error puts a hair into its neighbour does not
        // widen the shape by a whole logical pixel.
        constexpr double kHair = 1e-6;
        const int left = static_cast<int>(std::floor(logical.left() + kHair));
        const int top = static_cast<int>(std::floor(logical.top() + kHair));
        const int right = static_cast<int>(std::ceil(logical.right() - kHair));
        const int bottom = static_cast<int>(std::ceil(logical.bottom() - kHair));
        region += QRect(left, top, right - left, bottom - top);
    }
    return region;
}

QPainterPath WindowShape::inside(double ratio) const {
    QPainterPath path;
    for (const QRect& device : devicePixels(ratio)) path.addRect(toLogical(device, ratio));
    return path;
}

QPainterPath WindowShape::outside(double ratio) const {
    QPainterPath path;
    if (isEmpty()) return path;
    for (const QRect& device : QRegion(deviceRect(m_rect, ratio)) - devicePixels(ratio)) {
        path.addRect(toLogical(device, ratio));
    }
    return path;
}

std::vector<QRect> WindowShape::corners() const {
    if (isEmpty()) return {};
    const int width = std::min(m_rect.width(), static_cast<int>(std::ceil(m_ellipse.width() / 2)));
    const int height =
        std::min(m_rect.height(), static_cast<int>(std::ceil(m_ellipse.height() / 2)));
    const QSize size(width, height);
    return {QRect(m_rect.topLeft(), size),
            QRect(QPoint(m_rect.right() - width + 1, m_rect.top()), size),
            QRect(QPoint(m_rect.left(), m_rect.bottom() - height + 1), size),
            QRect(QPoint(m_rect.right() - width + 1, m_rect.bottom() - height + 1), size)};
}

}  // namespace lanpo::qt::windows
