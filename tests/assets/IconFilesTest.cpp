// The icon and pointer files: their stored layout, as the platform and the resource
// compiler take them, and what their images show.
#include <gtest/gtest.h>

#include <QSet>

#include "AssetFiles.h"

namespace {

struct DirectoryEntry {
    int width;
    int height;
    int planesOrHotX;
    int bitCountOrHotY;
    std::uint32_t bytes;
    std::uint32_t offset;
};

struct IconFile {
    int type = 0;  // 1 icon, 2 pointer
    QList<DirectoryEntry> entries;
};

IconFile parseIconFile(const QByteArray& bytes) {
    IconFile file;
    if (bytes.size() < 6 || u16At(bytes, 0) != 0) return file;
    file.type = int(u16At(bytes, 2));
    const int count = int(u16At(bytes, 4));
    for (int i = 0; i < count; ++i) {
        const qsizetype at = 6 + 16 * i;
        const int w = std::uint8_t(bytes[at]);
        const int h = std::uint8_t(bytes[at + 1]);
        file.entries.append({w ? w : 256, h ? h : 256, int(u16At(bytes, at + 4)),
                             int(u16At(bytes, at + 6)), u32At(bytes, at + 8),
                             u32At(bytes, at + 12)});
    }
    return file;
}

// The stored size of one uncompressed image: header, colour rows and 1-bit mask rows,
// each row padded to four bytes.
std::uint32_t imageBytes(int size, int bitCount) {
    const int colourRow = (size * bitCount + 31) / 32 * 4;
    const int maskRow = (size + 31) / 32 * 4;
    return std::uint32_t(40 + (colourRow + maskRow) * size);
}

// A pointer image with its mask applied. Qt's icon reader keeps the mask only for
// palette images, so the tests read the 24-bit colour rows and the AND mask themselves.
QImage decodePointer(const QByteArray& bytes, const DirectoryEntry& e) {
    const qsizetype header = e.offset;
    const int w = i32At(bytes, header + 4);
    const int h = i32At(bytes, header + 8) / 2;
    const int colourRow = (w * 24 + 31) / 32 * 4;
    const int maskRow = (w + 31) / 32 * 4;
    const qsizetype colours = header + u32At(bytes, header);
    const qsizetype mask = colours + qsizetype(colourRow) * h;
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        const qsizetype row = colours + qsizetype(colourRow) * (h - 1 - y);
        const qsizetype maskAt = mask + qsizetype(maskRow) * (h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const bool transparent = std::uint8_t(bytes[maskAt + x / 8]) & (0x80 >> (x % 8));
            const auto c = [&](int i) { return int(std::uint8_t(bytes[row + 3 * x + i])); };
            image.setPixel(x, y, transparent ? qRgba(0, 0, 0, 0) : qRgb(c(2), c(1), c(0)));
            // Where the mask lets the screen through, the colour bits must not change it.
            if (transparent) EXPECT_EQ(c(0) | c(1) | c(2), 0) << x << "," << y;
        }
    }
    return image;
}

QImage pointerImage(const QString& name) {
    const QByteArray bytes = assetBytes(name);
    const IconFile file = parseIconFile(bytes);
    if (file.entries.size() != 1) return {};
    return decodePointer(bytes, file.entries.first());
}

class ProgramIconFileTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramIconFileTest, HoldsSixUncompressedImagesLargestFirst) {
    const QByteArray bytes = assetBytes(QString::fromLatin1(GetParam()));
    const IconFile file = parseIconFile(bytes);
    EXPECT_EQ(file.type, 1);
    const int sizes[] = {72, 64, 48, 32, 24, 16};
    ASSERT_EQ(file.entries.size(), 6);
    std::uint32_t offset = 6 + 6 * 16;
    for (int i = 0; i < 6; ++i) {
        const DirectoryEntry& e = file.entries[i];
        EXPECT_EQ(e.width, sizes[i]);
        EXPECT_EQ(e.height, sizes[i]);
        EXPECT_EQ(e.bitCountOrHotY, 32);
        EXPECT_EQ(e.bytes, imageBytes(sizes[i], 32));
        EXPECT_EQ(e.offset, offset) << "images follow each other without gaps";
        // The image's own header: twice the height (colour and mask), 32 bits, BI_RGB.
        EXPECT_EQ(u32At(bytes, e.offset), 40u);
        EXPECT_EQ(i32At(bytes, e.offset + 8), 2 * sizes[i]);
        EXPECT_EQ(u16At(bytes, e.offset + 14), 32u);
        EXPECT_EQ(u32At(bytes, e.offset + 16), 0u);
        offset += e.bytes;
    }
    EXPECT_EQ(offset, std::uint32_t(bytes.size()));
}

// Each image is a rounded tile with soft edges: opaque in the middle, transparent in
// the extreme corners, with partly transparent pixels between.
TEST_P(ProgramIconFileTest, ImagesHaveAlpha) {
    for (const QImage& image : decodedImages(QString::fromLatin1(GetParam()))) {
        const int n = image.width();
        EXPECT_EQ(qAlpha(image.pixel(n / 2, n / 2)), 255) << n;
        EXPECT_LT(qAlpha(image.pixel(0, 0)), 16) << n;
        bool partial = false;
        for (int y = 0; y < n && !partial; ++y)
            for (int x = 0; x < n && !partial; ++x)
                partial = qAlpha(image.pixel(x, y)) > 0 && qAlpha(image.pixel(x, y)) < 255;
        EXPECT_TRUE(partial) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Icons, ProgramIconFileTest,
                         ::testing::Values("program-icon.ico", "updater-icon.ico"));

TEST(MainWindowIcon, IsTheProgramIconsSmallImages) {
    const QByteArray program = assetBytes(QStringLiteral("program-icon.ico"));
    const QByteArray window = assetBytes(QStringLiteral("main-window-icon.ico"));
    const IconFile programFile = parseIconFile(program);
    const IconFile windowFile = parseIconFile(window);
    ASSERT_EQ(windowFile.entries.size(), 2);
    ASSERT_EQ(programFile.entries.size(), 6);
    const int programIndex[] = {3, 5};  // the 32 and 16 pixel images
    for (int i = 0; i < 2; ++i) {
        const DirectoryEntry& w = windowFile.entries[i];
        const DirectoryEntry& p = programFile.entries[programIndex[i]];
        EXPECT_EQ(w.width, p.width);
        EXPECT_EQ(window.mid(w.offset, w.bytes), program.mid(p.offset, p.bytes))
            << "image " << w.width << " must be byte for byte the program icon's";
    }
    const QList<QImage> programImages = decodedImages(QStringLiteral("program-icon.ico"));
    const QList<QImage> windowImages = decodedImages(QStringLiteral("main-window-icon.ico"));
    ASSERT_EQ(windowImages.size(), 2);
    EXPECT_EQ(windowImages[0], programImages[3]);
    EXPECT_EQ(windowImages[1], programImages[5]);
}

struct Pointer {
    const char* name;
    QSize drawn;  // the box of its opaque pixels, from (0, 0)
};

void PrintTo(const Pointer& p, std::ostream* os) { *os << p.name; }

class PointerTest : public ::testing::TestWithParam<Pointer> {};

TEST_P(PointerTest, IsOne32PixelImageWithItsHotSpotAtTheTip) {
    const QByteArray bytes = assetBytes(QString::fromLatin1(GetParam().name));
    const IconFile file = parseIconFile(bytes);
    EXPECT_EQ(file.type, 2);
    ASSERT_EQ(file.entries.size(), 1);
    const DirectoryEntry& e = file.entries.first();
    EXPECT_EQ(QSize(e.width, e.height), QSize(32, 32));
    EXPECT_EQ(QPoint(e.planesOrHotX, e.bitCountOrHotY), QPoint(0, 0)) << "hot spot";
    EXPECT_EQ(e.bytes, imageBytes(32, 24));
    EXPECT_EQ(u16At(bytes, e.offset + 14), 24u) << "24-bit colour";
}

// The box of a pointer's opaque pixels and their colours.
struct Drawn {
    QRect box;
    QSet<std::uint32_t> colours;
};

Drawn drawnPart(const QImage& image) {
    Drawn drawn;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 255) {
                drawn.box |= QRect(x, y, 1, 1);
                drawn.colours.insert(rgbAt(image, x, y));
            }
        }
    }
    return drawn;
}

TEST_P(PointerTest, DrawsTheArrowAndItsSign) {
    const QImage image = pointerImage(QString::fromLatin1(GetParam().name));
    ASSERT_EQ(image.size(), QSize(32, 32));
    const auto [drawn, colours] = drawnPart(image);
    EXPECT_EQ(drawn, QRect(QPoint(0, 0), GetParam().drawn));
    EXPECT_EQ(rgbAt(image, 0, 0), 0x000000u) << "the tip is the black outline";
    for (std::uint32_t ink :
         {0x000000u, 0xE97F15u, 0xFFB56Au, 0xA65300u, 0x9D9D9Du, 0xC1C1C1u, 0x7C7C7Cu})
        EXPECT_TRUE(colours.contains(ink)) << std::hex << ink;
}

// At 2 the pointer is the same art enlarged as pixel art is: 64 x 64 with the hot spot at the
// same point, the same inks and the same box, each pixel's 2 x 2 block keeping its colour in
// at least two of its corners, the others taking a neighbour's where the art steps on a
// diagonal. So it is not the ordinary pointer with every pixel doubled.
TEST_P(PointerTest, DrawnAtTwoIsTheSameArtWithFinerSteps) {
    const QString name = QString::fromLatin1(GetParam().name);
    const QByteArray bytes = assetBytes(atTwo(GetParam().name));
    const IconFile file = parseIconFile(bytes);
    const IconFile ordinary = parseIconFile(assetBytes(name));
    EXPECT_EQ(file.type, 2);
    ASSERT_EQ(file.entries.size(), 1);
    ASSERT_EQ(ordinary.entries.size(), 1);
    const DirectoryEntry& e = file.entries.first();
    const DirectoryEntry& o = ordinary.entries.first();
    EXPECT_EQ(QSize(e.width, e.height), QSize(64, 64));
    EXPECT_EQ(QPoint(e.planesOrHotX, e.bitCountOrHotY),
              QPoint(o.planesOrHotX, o.bitCountOrHotY) * 2)
        << "hot spot";
    EXPECT_EQ(e.bytes, imageBytes(64, 24));
    EXPECT_EQ(u16At(bytes, e.offset + 14), 24u) << "24-bit colour";

    const QImage one = pointerImage(name);
    const QImage two = pointerImage(atTwo(GetParam().name));
    ASSERT_EQ(two.size(), QSize(64, 64));
    const Drawn drawnOne = drawnPart(one);
    const Drawn drawnTwo = drawnPart(two);
    EXPECT_EQ(drawnTwo.box, QRect(drawnOne.box.topLeft() * 2, drawnOne.box.size() * 2));
    EXPECT_EQ(drawnTwo.colours, drawnOne.colours);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            int kept = 0;
            for (const QPoint corner : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
                kept += two.pixel(QPoint(2 * x, 2 * y) + corner) == one.pixel(x, y) ? 1 : 0;
            EXPECT_GE(kept, 2) << x << "," << y;
        }
    }
    EXPECT_NE(two, one.scaled(64, 64)) << "the ordinary pointer doubled";
}

INSTANTIATE_TEST_SUITE_P(Pointers, PointerTest,
                         ::testing::Values(Pointer{"pointer-skin.cur", QSize(13, 20)},
                                           Pointer{"pointer-close.cur", QSize(19, 22)},
                                           Pointer{"pointer-cancel.cur", QSize(20, 28)}));

// The close and cancel pointers are the skin arrow with something added at its lower
// right: the arrow's own pixels are the same in all three.
TEST(Pointers, ShareTheSkinArrow) {
    const QImage skin = pointerImage(QStringLiteral("pointer-skin.cur"));
    for (const char* name : {"pointer-close.cur", "pointer-cancel.cur"}) {
        const QImage other = pointerImage(QString::fromLatin1(name));
        ASSERT_FALSE(other.isNull());
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (qAlpha(skin.pixel(x, y)) == 255)
                    EXPECT_EQ(other.pixel(x, y), skin.pixel(x, y)) << name << x << "," << y;
    }
}

}  // namespace
