#include "platform/RoundRect.h"

#include <algorithm>
#include <cmath>

namespace lanpo {

namespace {

// How many pixels of row `row` (counted from the nearer edge) the corner ellipse cuts off.
int cornerInset(int row, double radiusX, double radiusY) {
    const double dy = (row + 0.5 - radiusY) / radiusY;
    if (dy >= 0) return 0;
    const double halfWidth = radiusX * std::sqrt(std::max(0.0, 1.0 - dy * dy));
    // First column whose centre lies inside: x + 0.5 >= radiusX - halfWidth.
    return std::max(0, static_cast<int>(std::ceil(radiusX - halfWidth - 0.5)));
}

}  // namespace

std::vector<RowSpan> roundRectSpans(int left, int top, int right, int bottom, double ellipseWidth,
                                    double ellipseHeight) {
    std::vector<RowSpan> spans;
    const int width = right - left;
    const int height = bottom - top;
    if (width <= 0 || height <= 0) return spans;
    const double radiusX = std::min<double>(ellipseWidth, width) / 2.0;
    const double radiusY = std::min<double>(ellipseHeight, height) / 2.0;
    spans.reserve(height);
    for (int row = 0; row < height; ++row) {
        const int fromNearerEdge = std::min(row, height - 1 - row);
        const int inset = radiusY > 0 ? cornerInset(fromNearerEdge, radiusX, radiusY) : 0;
        if (2 * inset >= width) continue;
        spans.push_back({top + row, left + inset, right - inset});
    }
    return spans;
}

}  // namespace lanpo
