#pragma once
// The pixels of a rounded rectangle, as the window system's region of that name covers
// them: the rectangle [left, right) x [top, bottom) whose four corners are cut by
// quarter-ellipses of the given size. A pixel belongs to the shape when its centre lies
// inside the ellipse (or outside the corner squares). The ellipse may be of a fractional size:
// the same outline cut at a finer density (a window's 11-pixel corners on a screen of ratio
// 1.5 are cut in its pixels by ellipses of 16.5).

#include <vector>

namespace lanpo {

struct RowSpan {
    int y;
    int left;   // first pixel inside
    int right;  // one past the last pixel inside
};

std::vector<RowSpan> roundRectSpans(int left, int top, int right, int bottom, double ellipseWidth,
                                    double ellipseHeight);

}  // namespace lanpo
