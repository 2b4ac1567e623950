// A window's rounded shape at the screen's own density: the same corners as the logical
// outline at 1, finer steps at the higher ratios, and the painter's clip, the cleared corners
// and Qt's mask all agreeing on every device pixel.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "platform/RoundRect.h"
#include "platform/qt/windows/WindowShape.h"

namespace lanpo::qt::windows {
namespace {

constexpr double kCorner = 11;  // the program's corner ellipse

struct ShapeCase {
    QSize size;
    double ratio;
};

std::string name(const ::testing::TestParamInfo<ShapeCase>& info) {
    const ShapeCase& c = info.param;
    return std::to_string(c.size.width()) + "x" + std::to_string(c.size.height()) + "_at_" +
           std::to_string(static_cast<int>(std::lround(c.ratio * 100)));
}

class WindowShapeAtRatio : public ::testing::TestWithParam<ShapeCase> {
protected:
    WindowShape shape{QRect(QPoint(0, 0), GetParam().size), QSizeF(kCorner, kCorner)};
    double ratio = GetParam().ratio;
    QSize device{static_cast<int>(std::lround(GetParam().size.width() * ratio)),
                 static_cast<int>(std::lround(GetParam().size.height() * ratio))};

    // What a painter at the ratio fills of the device pixels with `path` (logical units).
    QImage painted(const QPainterPath& path) const {
        QImage image(device, QImage::Format_ARGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.fillPath(path, Qt::black);
        return image;
    }
};

// Every device pixel is filled by exactly one of the two paths, the inside one exactly where
// the shape holds it: the clip of the window's painting and the cleared corners meet without
// a gap or an overlap, at fractional ratios as well.
TEST_P(WindowShapeAtRatio, InsideAndOutsidePathsSplitTheDevicePixels) {
    const QRegion pixels = shape.devicePixels(ratio);
    const QImage inside = painted(shape.inside(ratio));
    const QImage outside = painted(shape.outside(ratio));
    int wrong = 0;
    for (int y = 0; y < device.height(); ++y) {
        for (int x = 0; x < device.width(); ++x) {
            const bool in = pixels.contains(QPoint(x, y));
            const bool paintedIn = qAlpha(inside.pixel(x, y)) != 0;
            const bool paintedOut = qAlpha(outside.pixel(x, y)) != 0;
            if (paintedIn != in || paintedOut == in) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(pixels.boundingRect(), QRect(QPoint(0, 0), device));
}

// Qt paints a masked window only inside its mask: the mask must hold every logical pixel the
// screen shows a part of, and no other.
TEST_P(WindowShapeAtRatio, MaskCoversEveryShownPixelAndNoMore) {
    const QRegion pixels = shape.devicePixels(ratio);
    const QRegion covering = shape.covering(ratio);
    for (int y = 0; y < GetParam().size.height(); ++y) {
        for (int x = 0; x < GetParam().size.width(); ++x) {
            const QRect part(static_cast<int>(std::floor(x * ratio + 1e-9)),
                             static_cast<int>(std::floor(y * ratio + 1e-9)), 1, 1);
            const QRect logicalInDevice(
                part.topLeft(), QPoint(static_cast<int>(std::ceil((x + 1) * ratio - 1e-9)) - 1,
                                       static_cast<int>(std::ceil((y + 1) * ratio - 1e-9)) - 1));
            const bool shown = pixels.intersects(logicalInDevice);
            EXPECT_EQ(covering.contains(QPoint(x, y)), shown) << x << "," << y;
        }
    }
}

// The cleared corners lie within the corner squares at every ratio.
TEST_P(WindowShapeAtRatio, CornerSquaresHoldEveryPixelOutside) {
    QRegion corners;
    for (const QRect& corner : shape.corners()) corners += corner;
    const QImage cleared = painted(shape.outside(ratio));
    for (int y = 0; y < device.height(); ++y) {
        for (int x = 0; x < device.width(); ++x) {
            if (qAlpha(cleared.pixel(x, y)) == 0) continue;
            // The last device pixel of an odd size at 1.5 lies half beyond the logical edge.
            const QSize size = GetParam().size;
            const QPoint logical(std::min(static_cast<int>((x + 0.5) / ratio), size.width() - 1),
                                 std::min(static_cast<int>((y + 0.5) / ratio), size.height() - 1));
            ASSERT_TRUE(corners.contains(logical)) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, WindowShapeAtRatio,
                         ::testing::Values(ShapeCase{{536, 370}, 1}, ShapeCase{{536, 370}, 2},
                                           ShapeCase{{325, 228}, 1.25}, ShapeCase{{325, 228}, 1.5},
                                           ShapeCase{{376, 277}, 1.75}, ShapeCase{{12, 12}, 2}),
                         name);

TEST(WindowShape, AtOneIsTheLogicalOutline) {
    const WindowShape shape(QRect(0, 0, 325, 228), QSizeF(kCorner, kCorner));
    QRegion logical;
    for (const RowSpan& span : roundRectSpans(0, 0, 325, 228, kCorner, kCorner)) {
        logical += QRect(span.left, span.y, span.right - span.left, 1);
    }
    EXPECT_EQ(shape.devicePixels(1), logical);
    EXPECT_EQ(shape.covering(1), logical);
}

// At 2 the corner is cut by an ellipse of 22 device pixels, one row at a time, where the
// logical outline scaled would cut 6, 6, 4, 4, 2, 2.
TEST(WindowShape, AtTwoTheCornerStepsAreSinglePixels) {
    const WindowShape shape(QRect(0, 0, 325, 228), QSizeF(kCorner, kCorner));
    const QRegion pixels = shape.devicePixels(2);
    std::vector<int> firstInside;
    for (int y = 0; y < 11; ++y) {
        int x = 0;
        while (!pixels.contains(QPoint(x, y))) ++x;
        firstInside.push_back(x);
    }
    EXPECT_EQ(firstInside, (std::vector<int>{8, 5, 4, 3, 2, 1, 1, 1, 0, 0, 0}));
}

TEST(WindowShape, NoneIsEmptyEverywhere) {
    const WindowShape none;
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(none.devicePixels(2).isEmpty());
    EXPECT_TRUE(none.outside(2).isEmpty());
    EXPECT_TRUE(none.corners().empty());
}

}  // namespace
}  // namespace lanpo::qt::windows
