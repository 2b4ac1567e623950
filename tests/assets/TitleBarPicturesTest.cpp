// The title bar's pictures, which the title-bar code draws and recolours pixel by pixel:
// the two button bitmaps and the row colours of the band and the separator strip.
#include <gtest/gtest.h>

#include <QSet>

#include "AssetFiles.h"

namespace {

// The only three colours a button bitmap may hold; HoldsOnlySilverMagentaAndWhite demands that all
// three occur and that nothing else does.
constexpr std::uint32_t kSilver = 0xC0C0C0;
constexpr std::uint32_t kMagenta = 0xFF00FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Returns the first decoded image of the asset, or a null QImage when nothing decodes. The pixel
// loops below then run zero times, and the tests that read single pixels assert !isNull first.
QImage picture(const char* name) {
    const QList<QImage> images = decodedImages(QString::fromLatin1(name));
    return images.isEmpty() ? QImage() : images.first();
}

class ButtonBitmapTest : public ::testing::TestWithParam<const char*> {};

// Checks the fixed BMP header fields by byte offset: the "BM" magic; the file size at 2, which
// must equal the real byte count; pixel data at 54, which is the 14-byte file header plus the
// 40-byte info header found at 14; a positive height at 22; 24 bits per pixel at 28; and
// compression 0 at 30.
TEST_P(ButtonBitmapTest, IsA24BitBottomUpBitmap) {
    const QByteArray bmp = assetBytes(QString::fromLatin1(GetParam()));
    // 54 bytes is the whole header, so every offset read below lies inside the data.
    ASSERT_GE(bmp.size(), 54);
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    EXPECT_EQ(u32At(bmp, 2), std::uint32_t(bmp.size()));
    EXPECT_EQ(u32At(bmp, 10), 54u);
    EXPECT_EQ(u32At(bmp, 14), 40u);
    EXPECT_GT(i32At(bmp, 22), 0) << "rows must be stored bottom-up";
    EXPECT_EQ(u16At(bmp, 28), 24u);
    EXPECT_EQ(u32At(bmp, 30), 0u) << "uncompressed";
}

TEST_P(ButtonBitmapTest, HoldsOnlySilverMagentaAndWhite) {
    const QImage image = picture(GetParam());
    QSet<std::uint32_t> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(rgbAt(image, x, y));
    EXPECT_EQ(colours, (QSet<std::uint32_t>{kSilver, kMagenta, kWhite}));
}

INSTANTIATE_TEST_SUITE_P(TitleBar, ButtonBitmapTest,
                         ::testing::Values("minimise.bmp", "close.bmp"));

// One expected pixel, in image coordinates with row 0 at the top as Qt decodes the bottom-up file.
// The colour is compared as rgbAt reports it, and why is only printed in the parameter's name.
struct PixelFact {
    const char* picture;
    int x;
    int y;
    std::uint32_t colour;
    const char* why;
};

void PrintTo(const PixelFact& f, std::ostream* os) {
    *os << f.picture << " (" << f.x << "," << f.y << ") " << f.why;
}

// Taken together, the corners show that minimise.bmp is 27 x 20 with a three-step cut corner at
// the bottom left (silver at (1,17), (2,18), (3,19)). close.bmp is 40 x 20 with a one-step cut at
// the bottom right. Magenta marks both the interior and the cut-away pixels.
const PixelFact kFacts[] = {
    {"minimise.bmp", 0, 0, kSilver, "top-left frame corner"},
    {"minimise.bmp", 26, 0, kSilver, "top-right frame corner"},
    {"minimise.bmp", 0, 16, kSilver, "left column ends at row 16"},
    {"minimise.bmp", 0, 17, kMagenta, "cut corner"},
    {"minimise.bmp", 1, 17, kSilver, "first diagonal step"},
    {"minimise.bmp", 2, 18, kSilver, "second diagonal step"},
    {"minimise.bmp", 3, 19, kSilver, "third diagonal step, start of the bottom row"},
    {"minimise.bmp", 0, 19, kMagenta, "cut corner"},
    {"minimise.bmp", 1, 18, kMagenta, "cut corner"},
    {"minimise.bmp", 2, 19, kMagenta, "cut corner"},
    {"minimise.bmp", 1, 16, kMagenta, "inside the diagonal"},
    {"minimise.bmp", 26, 19, kSilver, "bottom-right frame corner"},
    {"minimise.bmp", 25, 18, kMagenta, "interior"},
    {"minimise.bmp", 1, 1, kMagenta, "interior"},
    {"minimise.bmp", 10, 10, kWhite, "bar"},
    {"minimise.bmp", 18, 11, kWhite, "bar"},
    {"minimise.bmp", 9, 10, kMagenta, "left of the bar"},
    {"minimise.bmp", 19, 11, kMagenta, "right of the bar"},
    {"minimise.bmp", 14, 9, kMagenta, "above the bar"},
    {"minimise.bmp", 14, 12, kMagenta, "below the bar"},
    {"close.bmp", 0, 0, kSilver, "top-left frame corner"},
    {"close.bmp", 39, 0, kSilver, "top-right frame corner"},
    {"close.bmp", 0, 19, kSilver, "bottom-left frame corner"},
    {"close.bmp", 39, 17, kSilver, "right column ends at row 17"},
    {"close.bmp", 39, 18, kMagenta, "cut corner"},
    {"close.bmp", 38, 18, kSilver, "diagonal step"},
    {"close.bmp", 37, 19, kSilver, "bottom row ends at x 37"},
    {"close.bmp", 38, 19, kMagenta, "cut corner"},
    {"close.bmp", 39, 19, kMagenta, "cut corner"},
    {"close.bmp", 38, 17, kMagenta, "interior"},
    {"close.bmp", 1, 1, kMagenta, "interior"},
    {"close.bmp", 15, 5, kWhite, "cross, upper-left end"},
    {"close.bmp", 23, 5, kWhite, "cross, upper-right end"},
    {"close.bmp", 15, 13, kWhite, "cross, lower-left end"},
    {"close.bmp", 23, 13, kWhite, "cross, lower-right end"},
    {"close.bmp", 19, 9, kWhite, "cross, centre"},
    {"close.bmp", 19, 5, kMagenta, "between the arms at the top"},
    {"close.bmp", 15, 9, kMagenta, "between the arms at the left"},
};

class ButtonPixelTest : public ::testing::TestWithParam<PixelFact> {};

TEST_P(ButtonPixelTest, HasItsColour) {
    const PixelFact& f = GetParam();
    const QImage image = picture(f.picture);
    // Fails the case here, rather than reading pixels of a null image, when the asset is missing
    // or does not decode.
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(rgbAt(image, f.x, f.y), f.colour);
}

INSTANTIATE_TEST_SUITE_P(TitleBar, ButtonPixelTest, ::testing::ValuesIn(kFacts));

// Silver lies only on the picture's edge or on the diagonal steps of its cut corner.
TEST(ButtonBitmaps, SilverOnlyOnTheFrame) {
    for (const char* name : {"minimise.bmp", "close.bmp"}) {
        const QImage image = picture(name);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool edge =
                    x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
                // Only the diagonal pixels that are not already on the edge. Minimise's third step
                // (3,19) and close's (37,19) lie on the bottom row, so only (1,17), (2,18) and
                // (38,18) need listing.
                const bool step = (QString::fromLatin1(name) == QLatin1String("minimise.bmp"))
                                      ? (x == 1 && y == 17) || (x == 2 && y == 18)
                                      : (x == 38 && y == 18);
                if (rgbAt(image, x, y) == kSilver)
                    EXPECT_TRUE(edge || step) << name << " silver at " << x << "," << y;
            }
        }
    }
}

// The white of each picture fills exactly its glyph's box; the cross's strokes are two
// to three pixels wide in every row.
TEST(ButtonBitmaps, GlyphsFillTheirBoxes) {
    struct Glyph {
        const char* name;
        QRect box;
    };
    for (const Glyph& g :
         {Glyph{"minimise.bmp", QRect(10, 10, 9, 2)}, Glyph{"close.bmp", QRect(15, 5, 9, 9)}}) {
        const QImage image = picture(g.name);
        // Starts as a null QRect, and uniting it with each white pixel's 1 x 1 rect grows a
        // bounding box. So the check fixes the glyph's extent, not that every pixel inside it is
        // white. With no white at all, the box stays null and the comparison fails.
        QRect whiteBox;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (rgbAt(image, x, y) == kWhite) whiteBox |= QRect(x, y, 1, 1);
        EXPECT_EQ(whiteBox, g.box) << g.name;
    }
    const QImage cross = picture("close.bmp");
    // These are the two diagonals of the 9 x 9 box. At row i the falling stroke is at 15 + i and
    // the rising one at 23 - i; at i = 4 both meet at the centre (19, 9).
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(rgbAt(cross, 15 + i, 5 + i), kWhite) << "falling stroke, row " << i;
        EXPECT_EQ(rgbAt(cross, 23 - i, 5 + i), kWhite) << "rising stroke, row " << i;
    }
    for (int y = 5; y <= 13; ++y) {
        int run = 0;
        // Scans one column past the box, so x = 24 always takes the else branch and closes a run
        // that touches column 23.
        for (int x = 15; x <= 24; ++x) {
            if (x <= 23 && rgbAt(cross, x, y) == kWhite) {
                ++run;
            } else if (run > 0) {
                // Every stroke's run is at least 2 wide. The upper bound of 3 is skipped for rows
                // 8, 9 and 10, where |y - 9| < 2 and the two strokes merge into one wider run.
                EXPECT_GE(run, 2) << "row " << y;
                // Near the centre the two strokes run into each other.
                if (std::abs(y - 9) >= 2) EXPECT_LE(run, 3) << "row " << y;
                // Resetting lets the second stroke of the same row be measured on its own.
                run = 0;
            }
        }
    }
}

// A band of rows of one picture and the colours of its first and last row; a single-row band gives
// the same colour twice.
struct RowColour {
    const char* picture;
    int firstRow;
    int lastRow;
    std::uint32_t top;     // colour of the first row
    std::uint32_t bottom;  // colour of the last row; rows between shade evenly
};

void PrintTo(const RowColour& r, std::ostream* os) {
    *os << r.picture << " rows " << r.firstRow << "-" << r.lastRow;
}

const RowColour kRows[] = {
    {"title-bar.jpg", 0, 35, 0x66B0D5, 0x5D9EC1},  {"title-bar.jpg", 36, 36, 0x3875A0, 0x3875A0},
    {"title-bar.jpg", 37, 37, 0xA0E5EC, 0xA0E5EC}, {"title-bar.jpg", 38, 54, 0x6EB9DC, 0x6EB9DC},
    {"separator.jpg", 0, 2, 0x5C9FC0, 0x5C9FC0},   {"separator.jpg", 3, 3, 0x3A759E, 0x3A759E},
    {"separator.jpg", 4, 4, 0xA1E4F1, 0xA1E4F1},
};

class RowColourTest : public ::testing::TestWithParam<RowColour> {};

// The 8-bit channel at the given shift; the test walks shifts 16, 8 and 0, the three bytes of the
// 24-bit colours.
int channel(std::uint32_t rgb, int shift) { return int((rgb >> shift) & 0xFF); }

// Each row is even from left to right: its mean is the given colour within JPEG
// rounding, and no pixel strays further than the fine grain.
TEST_P(RowColourTest, RowsHaveTheirColours) {
    const RowColour& r = GetParam();
    const QImage image = picture(r.picture);
    ASSERT_FALSE(image.isNull());
    for (int y = r.firstRow; y <= r.lastRow; ++y) {
        // Fraction of the way down the band, or 0 for a single-row band so that nothing divides by
        // zero. Worked example for rows 0 to 35 at y = 18: t = 18/35 ≈ 0.514, and the top byte
        // runs from 0x66 (102) towards 0x5D (93), so want ≈ 102 - 0.514 × 9 ≈ 97.4.
        const double t =
            r.lastRow > r.firstRow ? double(y - r.firstRow) / (r.lastRow - r.firstRow) : 0.0;
        for (int shift : {16, 8, 0}) {
            const double want =
                channel(r.top, shift) + t * (channel(r.bottom, shift) - channel(r.top, shift));
            double sum = 0;
            for (int x = 0; x < image.width(); ++x) {
                const int v = channel(rgbAt(image, x, y), shift);
                sum += v;
                EXPECT_NEAR(v, want, 8) << "row " << y << " x " << x;
                // Ends the whole test at the first stray pixel, so a wrong picture gives one
                // failure rather than one per pixel; the remaining rows and channels then go
                // unchecked.
                if (std::abs(v - want) > 8) return;
            }
            // The row mean must lie much closer to the expected value, within 3, than any single
            // pixel has to, which is within 8.
            EXPECT_NEAR(sum / image.width(), want, 3.0) << "row " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TitleBar, RowColourTest, ::testing::ValuesIn(kRows));

}  // namespace
