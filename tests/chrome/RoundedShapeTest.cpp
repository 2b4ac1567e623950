// The rounded outline: which pixels of a window survive, for several sizes, and who owns
// the region afterwards.

#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "chrome/RoundedShape.h"
#include "platform/RoundRect.h"

namespace lanpo::test {
namespace {

// Finds the first span recorded for row y and tests x against its half-open [left, right); a row
// with no span counts as outside. The tests rely on there being one span per row.
bool inside(const std::vector<RowSpan>& spans, int x, int y) {
    for (const RowSpan& span : spans) {
        if (span.y == y) return x >= span.left && x < span.right;
    }
    return false;
}

struct CornerCase {
    int width;
    int height;
};

class RoundRectCorners : public ::testing::TestWithParam<CornerCase> {};

// Rows 0, 1 and 2 lose 3, 2 and 1 pixels at each end; row 3 and below are whole. The
// same holds mirrored at the bottom, and nothing lies outside (0, 0)-(width, height).
TEST_P(RoundRectCorners, CutsTheSameStepsAtEveryCorner) {
    const auto [w, h] = GetParam();
    // Corner radii 11 x 11, the same values the applyRoundedShape log below shows.
    const std::vector<RowSpan> spans = roundRectSpans(0, 0, w, h, 11, 11);
    // Every row, including the whole middle rows, must yield exactly one span.
    ASSERT_EQ(spans.size(), static_cast<std::size_t>(h));
    // Pixels cut from each end of rows 0 to 3. For example, with w = 536, row 0 must hold x = 3
    // and x = 532 but not x = 2 or x = 533, while row 3 holds x = 0 to 535.
    const int cut[] = {3, 2, 1, 0};
    for (int row = 0; row < 4; ++row) {
        for (const int y : {row, h - 1 - row}) {
            const int c = cut[row];
            // The c > 0 guard skips the outside check for row 3, which has no cut and would
            // otherwise probe x = -1.
            EXPECT_FALSE(c > 0 && inside(spans, c - 1, y)) << "x=" << c - 1 << " y=" << y;
            EXPECT_TRUE(inside(spans, c, y)) << "x=" << c << " y=" << y;
            EXPECT_TRUE(inside(spans, w - 1 - c, y)) << "x=" << w - 1 - c << " y=" << y;
            EXPECT_FALSE(c > 0 && inside(spans, w - c, y)) << "x=" << w - c << " y=" << y;
        }
    }
    // The right bound is exclusive, so x = w lies outside even on a whole row.
    EXPECT_FALSE(inside(spans, w, h / 2));
    EXPECT_TRUE(inside(spans, 0, h / 2));
    EXPECT_TRUE(inside(spans, w - 1, h / 2));
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, RoundRectCorners,
                         ::testing::Values(CornerCase{536, 370}, CornerCase{538, 331},
                                           CornerCase{325, 228}, CornerCase{320, 240},
                                           CornerCase{520, 320}, CornerCase{376, 277},
                                           CornerCase{12, 12}));

TEST(RoundRect, DegenerateSizesGiveNoPixels) {
    EXPECT_TRUE(roundRectSpans(0, 0, 0, 10, 11, 11).empty());
    EXPECT_TRUE(roundRectSpans(0, 0, 10, 0, 11, 11).empty());
}

using ApplyRoundedShape = FakePlatformTest;

TEST_F(ApplyRoundedShape, UsesTheCurrentSizeEachTime) {
    // The first call uses the fake's starting size for ExitConfirm, 325 x 228 per the expected
    // log. The second call must read the new 400 x 300 rather than reuse the earlier size.
    chrome::applyRoundedShape(WindowId::ExitConfirm);
    fake.size[WindowId::ExitConfirm] = {400, 300};
    chrome::applyRoundedShape(WindowId::ExitConfirm);
    EXPECT_EQ(fake.log, (std::vector<std::string>{
                            "createRoundRectRegion(0, 0, 325, 228, 11, 11)",
                            "setWindowRegion(ExitConfirmWindow, redraw)",
                            "createRoundRectRegion(0, 0, 400, 300, 11, 11)",
                            "setWindowRegion(ExitConfirmWindow, redraw)",
                        }));
}

TEST_F(ApplyRoundedShape, FreesARegionTheWindowRefused) {
    fake.refuseRegions = true;
    chrome::applyRoundedShape(WindowId::Main);
    // A region the window refuses is deleted by applyRoundedShape itself, as its last logged call.
    EXPECT_EQ(fake.log.back(), "deleteRegion");
}

}  // namespace
}  // namespace lanpo::test
