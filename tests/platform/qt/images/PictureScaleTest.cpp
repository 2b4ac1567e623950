// Which picture a screen of a given device pixel ratio gets: the drawn scale for the ratio,
// the "@2x" file beside the ordinary one, and the fitting of a larger picture to a
// fractional ratio; the same for the pointers, with their hot spots.

#include <gtest/gtest.h>

#include <QCursor>
#include <string>

#include "platform/qt/images/ImageLoading.h"

namespace lanpo::qt::images {
namespace {

struct RatioCase {
    double ratio;
    int scale;
    QSize fittedTitleBar;  // the 540 x 55 title-bar picture fitted to the ratio
};

void PrintTo(const RatioCase& c, std::ostream* os) { *os << c.ratio; }

class PictureScaleTable : public ::testing::TestWithParam<RatioCase> {};

// Up to 1 the ordinary picture; any larger ratio takes the one drawn at 2, scaled down to
// the ratio's pixels (rounded) so that the painter draws them one to one.
TEST_P(PictureScaleTable, PicksTheNearestLargerPictureAndFitsIt) {
    const RatioCase& c = GetParam();
    EXPECT_EQ(pictureScaleFor(c.ratio), c.scale);
    const QImage picture = imageFromResource(":/assets/title-bar.jpg", c.scale);
    ASSERT_EQ(picture.size(), QSize(540, 55) * c.scale);
    EXPECT_EQ(picture.devicePixelRatio(), c.scale);
    const QImage fitted = fittedToRatio(picture, c.ratio);
    EXPECT_EQ(fitted.size(), c.fittedTitleBar);
    EXPECT_DOUBLE_EQ(fitted.devicePixelRatio(), c.ratio);
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, PictureScaleTable,
    ::testing::Values(RatioCase{1.0, 1, {540, 55}}, RatioCase{1.25, 2, {675, 69}},
                      RatioCase{1.5, 2, {810, 83}}, RatioCase{1.75, 2, {945, 96}},
                      RatioCase{2.0, 2, {1080, 110}}, RatioCase{3.0, 2, {1620, 165}}));

// A fractional fitting blends neighbouring pixels (smooth), it does not drop them.
TEST(PictureScale, FittingToAFractionalRatioIsSmooth) {
    QImage stripes(8, 2, QImage::Format_RGB32);
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 2; ++y) stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : 0);
    }
    stripes.setDevicePixelRatio(2);
    const QImage fitted = fittedToRatio(stripes, 1.5);
    ASSERT_EQ(fitted.size(), QSize(6, 2));
    const int grey = qRed(fitted.pixel(2, 0));
    EXPECT_GT(grey, 0);
    EXPECT_LT(grey, 255);
}

struct FileCase {
    const char* path;
    int scale;
    const char* file;
};

class PictureFileTable : public ::testing::TestWithParam<FileCase> {};

// The "@2x" file where the generator drew one; the ordinary file otherwise.
TEST_P(PictureFileTable, NamesTheFileOfTheScale) {
    const FileCase& c = GetParam();
    EXPECT_EQ(pictureFile(c.path, c.scale), c.file);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PictureFileTable,
    ::testing::Values(FileCase{":/assets/exit-dialog.jpg", 1, ":/assets/exit-dialog.jpg"},
                      FileCase{":/assets/exit-dialog.jpg", 2, ":/assets/exit-dialog@2x.jpg"},
                      FileCase{":/assets/splash.gif", 2, ":/assets/splash@2x.gif"},
                      FileCase{":/assets/minimise.bmp", 2, ":/assets/minimise@2x.bmp"},
                      FileCase{":/assets/program-icon.ico", 2, ":/assets/program-icon.ico"},
                      FileCase{":/assets/no-such-picture.gif", 2, ":/assets/no-such-picture.gif"}));

struct PointerRatio {
    double ratio;
    int pixels;  // of the 32 x 32 pointer fitted to the ratio
};

void PrintTo(const PointerRatio& c, std::ostream* os) { *os << c.ratio; }

class PointerAtRatio : public ::testing::TestWithParam<PointerRatio> {};

// Each built-in pointer comes at the ratio's own size, so that neither Qt nor the window
// system enlarges it, and still points with its tip.
TEST_P(PointerAtRatio, IsTheFileOfTheScaleFittedWithTheTipAsHotSpot) {
    const PointerRatio& c = GetParam();
    for (const Pointer pointer : {Pointer::Skin, Pointer::Close, Pointer::Cancel}) {
        const QCursor cursor = pointerCursor(pointer, c.ratio);
        const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(image.size(), QSize(c.pixels, c.pixels));
        EXPECT_DOUBLE_EQ(cursor.pixmap().devicePixelRatio(), c.ratio);
        EXPECT_EQ(cursor.hotSpot(), QPoint(0, 0));
        EXPECT_GT(qAlpha(image.pixel(0, 0)), 128) << "the tip is drawn";
        EXPECT_LT(qGray(image.pixel(0, 0)), 64) << "in the black outline";
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, PointerAtRatio,
                         ::testing::Values(PointerRatio{1.0, 32}, PointerRatio{1.25, 40},
                                           PointerRatio{1.5, 48}, PointerRatio{1.75, 56},
                                           PointerRatio{2.0, 64}));

// At 2 the pointer is the one drawn at 2, with finer steps than the ordinary one doubled.
TEST(PointerScale, TakesThePointerDrawnAtTwo) {
    for (const Pointer pointer : {Pointer::Skin, Pointer::Close, Pointer::Cancel}) {
        const QImage one = pointerCursor(pointer, 1.0).pixmap().toImage();
        const QImage two = pointerCursor(pointer, 2.0).pixmap().toImage();
        EXPECT_NE(two.convertToFormat(QImage::Format_ARGB32),
                  one.scaled(64, 64).convertToFormat(QImage::Format_ARGB32));
    }
}

// A hot spot away from the corner moves with the picture: kept at its own scale, scaled with
// the fitting to a fractional ratio.
TEST(PointerScale, HotSpotFollowsTheFitting) {
    Bytes file = readResource(":/assets/pointer-skin@2x.cur");
    ASSERT_GT(file.size(), 14u);
    file[10] = 8;  // the first directory entry's hot spot: (8, 12)
    file[12] = 12;
    EXPECT_EQ(cursorFromCurBytes(file, 2, 2.0).hotSpot(), QPoint(8, 12));
    EXPECT_EQ(cursorFromCurBytes(file, 2, 1.5).hotSpot(), QPoint(6, 9));
    EXPECT_EQ(cursorFromCurBytes(file, 2, 1.0).hotSpot(), QPoint(4, 6));
}

}  // namespace
}  // namespace lanpo::qt::images
