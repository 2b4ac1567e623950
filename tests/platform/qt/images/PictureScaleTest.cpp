// Which picture a screen of a given device pixel ratio gets: the drawn scale for the ratio,
// the "@2x" file beside the ordinary one, and the fitting of a larger picture to a
// fractional ratio.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace lanpo::qt::images
