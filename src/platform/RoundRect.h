#pragma once
// The pixels of a rounded rectangle, as the window system's region of that name covers
// them: the rectangle [left, right) x [top, bottom) whose four corners are cut by
// quarter-ellipses of the given size. A pixel belongs to the shape when its centre lies
// inside the ellipse (or outside the corner squares).

#include <vector>

namespace lanpo {

struct RowSpan {
    int y;
    int left;   // first pixel inside
    int right;  // one past the last pixel inside
};

std::vector<RowSpan> roundRectSpans(int left, int top, int right, int bottom, int ellipseWidth,
                                    int ellipseHeight);

}  // namespace lanpo
