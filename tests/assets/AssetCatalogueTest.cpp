// Every built-in asset against the catalogue: format, size, number of images, byte
// count where the format fixes it, palette size and opacity.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QSet>
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "AssetFiles.h"
#include "GifStructure.h"

namespace {

struct Entry {
    const char* name;
    const char* format;  // as Qt's reader names it
    int width;
    int height;
    int images;
    int bytes;    // 0: not fixed by the catalogue
    int palette;  // GIF global palette entries; 0 for other formats
};

void PrintTo(const Entry& e, std::ostream* os) { *os << e.name; }

const Entry kCatalogue[] = {
    {"program-icon.ico", "ico", 72, 72, 6, 56150, 0},
    {"updater-icon.ico", "ico", 72, 72, 6, 56150, 0},
    {"main-window-icon.ico", "ico", 32, 32, 2, 0, 0},
    {"minimise.bmp", "bmp", 27, 20, 1, 1734, 0},
    {"close.bmp", "bmp", 40, 20, 1, 2454, 0},
    {"title-bar.jpg", "jpeg", 540, 55, 1, 0, 0},
    {"separator.jpg", "jpeg", 540, 5, 1, 0, 0},
    {"splash.gif", "gif", 538, 331, 3, 0, 256},
    {"exit-dialog.jpg", "jpeg", 325, 228, 1, 0, 0},
    {"exit-ok.jpg", "jpeg", 72, 32, 1, 0, 0},
    {"exit-ok-hover.jpg", "jpeg", 72, 31, 1, 0, 0},
    {"exit-cancel.jpg", "jpeg", 72, 32, 1, 0, 0},
    {"exit-cancel-hover.jpg", "jpeg", 72, 31, 1, 0, 0},
    {"about.gif", "gif", 320, 240, 1, 0, 256},
    {"about-close.gif", "gif", 54, 54, 1, 0, 256},
    {"about-close-hover.gif", "gif", 54, 54, 1, 0, 256},
    {"update-prompt.gif", "gif", 520, 320, 1, 0, 256},
    {"prompt-check.gif", "gif", 100, 55, 1, 0, 256},
    {"prompt-check-hover.gif", "gif", 100, 55, 1, 0, 256},
    {"prompt-cancel.gif", "gif", 100, 55, 1, 0, 256},
    {"prompt-cancel-hover.gif", "gif", 100, 55, 1, 0, 256},
    {"updater-background.gif", "gif", 520, 320, 1, 0, 128},
    {"label-progress.gif", "gif", 96, 20, 1, 0, 32},
    {"label-size.gif", "gif", 144, 20, 1, 0, 32},
    {"label-speed.gif", "gif", 112, 20, 1, 0, 32},
    {"label-time.gif", "gif", 96, 20, 1, 0, 32},
    {"updater-start.gif", "gif", 108, 38, 1, 0, 256},
    {"updater-cancel.gif", "gif", 76, 38, 1, 0, 256},
    // One 32 x 32 image of 24-bit colour and a 1-bit mask: the format fixes the size.
    // Qt reads pointer files with its icon reader.
    {"pointer-skin.cur", "ico", 32, 32, 1, 3262, 0},
    {"pointer-close.cur", "ico", 32, 32, 1, 3262, 0},
    {"pointer-cancel.cur", "ico", 32, 32, 1, 3262, 0},
    {"menu-icons-main.bmp", "bmp", 64, 64, 1, 0, 0},
    {"menu-icons-main-mask.bmp", "bmp", 64, 64, 1, 0, 0},
    {"menu-icons-updater.bmp", "bmp", 64, 64, 1, 0, 0},
    {"menu-icons-updater-mask.bmp", "bmp", 64, 64, 1, 0, 0},
};

// The pictures drawn at 2 as well, for high-density screens: "name@2x.ext" beside them.
const char* const kDrawnAtTwo[] = {
    "minimise.bmp",
    "close.bmp",
    "title-bar.jpg",
    "separator.jpg",
    "splash.gif",
    "exit-dialog.jpg",
    "exit-ok.jpg",
    "exit-ok-hover.jpg",
    "exit-cancel.jpg",
    "exit-cancel-hover.jpg",
    "about.gif",
    "about-close.gif",
    "about-close-hover.gif",
    "update-prompt.gif",
    "prompt-check.gif",
    "prompt-check-hover.gif",
    "prompt-cancel.gif",
    "prompt-cancel-hover.gif",
    "updater-background.gif",
    "label-progress.gif",
    "label-size.gif",
    "label-speed.gif",
    "label-time.gif",
    "updater-start.gif",
    "updater-cancel.gif",
    "pointer-skin.cur",
    "pointer-close.cur",
    "pointer-cancel.cur",
    "menu-icons-main.bmp",
    "menu-icons-main-mask.bmp",
    "menu-icons-updater.bmp",
    "menu-icons-updater-mask.bmp",
};

class AssetCatalogueTest : public ::testing::TestWithParam<Entry> {};

TEST_P(AssetCatalogueTest, HasTheCataloguedFormatAndSize) {
    const Entry& e = GetParam();
    QByteArray bytes = assetBytes(QString::fromLatin1(e.name));
    ASSERT_FALSE(bytes.isEmpty()) << "not embedded";
    if (e.bytes) EXPECT_EQ(bytes.size(), e.bytes);

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.format().toStdString(), e.format);
    EXPECT_EQ(reader.size(), QSize(e.width, e.height));
    EXPECT_EQ(decodedImages(QString::fromLatin1(e.name)).size(), e.images);
}

// The catalogue's pictures that the generator also draws at 2.
std::vector<Entry> drawnAtTwo() {
    std::vector<Entry> entries;
    std::ranges::copy_if(kCatalogue, std::back_inserter(entries), [](const Entry& e) {
        return std::ranges::find_if(kDrawnAtTwo, [&e](const char* n) {
                   return QLatin1String(n) == QLatin1String(e.name);
               }) != std::end(kDrawnAtTwo);
    });
    return entries;
}

std::string testName(const ::testing::TestParamInfo<Entry>& info) {
    QString name = QString::fromLatin1(info.param.name);
    return name.replace(QLatin1Char('-'), QLatin1Char('_'))
        .replace(QLatin1Char('.'), QLatin1Char('_'))
        .toStdString();
}

class DrawnAtTwoTest : public ::testing::TestWithParam<Entry> {};

// The picture at 2 is the same kind of file with twice the pixels each way, as many images
// and, for a GIF, the same palette size; Qt's reader gives it the device pixel ratio 2.
TEST_P(DrawnAtTwoTest, IsTheSameKindOfPictureWithTwiceThePixels) {
    const Entry& e = GetParam();
    const QString name = atTwo(e.name);
    QByteArray bytes = assetBytes(name);
    ASSERT_FALSE(bytes.isEmpty()) << "not embedded";
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.format().toStdString(), e.format);
    EXPECT_EQ(reader.size(), QSize(e.width, e.height) * 2);
    EXPECT_EQ(decodedImages(name).size(), e.images);
    EXPECT_EQ(QImage(QStringLiteral(":/assets/") + name).devicePixelRatio(), 2.0);
    if (e.palette != 0) EXPECT_EQ(readGif(assetBytes(name)).globalPaletteSize, e.palette);
}

INSTANTIATE_TEST_SUITE_P(Assets, DrawnAtTwoTest, ::testing::ValuesIn(drawnAtTwo()), testName);

INSTANTIATE_TEST_SUITE_P(Assets, AssetCatalogueTest, ::testing::ValuesIn(kCatalogue), testName);

// The palette sizes of the GIF pictures, as giflib reads their global colour tables.
TEST(GifPictures, HaveTheirPaletteSizes) {
    for (const Entry& e : kCatalogue) {
        if (e.palette == 0) continue;
        const GifInfo gif = readGif(assetBytes(QString::fromLatin1(e.name)));
        ASSERT_TRUE(gif.valid) << e.name;
        EXPECT_EQ(gif.globalPaletteSize, e.palette) << e.name;
        EXPECT_EQ(QSize(gif.width, gif.height), QSize(e.width, e.height)) << e.name;
    }
}

TEST(AssetResources, EmbedExactlyTheCatalogue) {
    QSet<QString> expected{QStringLiteral("exit-sound.wav")};
    for (const Entry& e : kCatalogue) expected.insert(QString::fromLatin1(e.name));
    for (const char* name : kDrawnAtTwo) expected.insert(atTwo(name));
    const QStringList embedded = QDir(QStringLiteral(":/assets")).entryList(QDir::Files);
    EXPECT_EQ(QSet<QString>(embedded.cbegin(), embedded.cend()), expected);
}

// Pictures of the window definitions are opaque; only the two updater push buttons
// have one or two transparent corner pixels.
struct Opacity {
    const char* name;
    int minTransparent;
    int maxTransparent;
};

void PrintTo(const Opacity& o, std::ostream* os) { *os << o.name; }

class PictureOpacityTest : public ::testing::TestWithParam<Opacity> {};

TEST_P(PictureOpacityTest, IsOpaqueButForCornerPixels) {
    const Opacity& o = GetParam();
    const QList<QImage> images = decodedImages(QString::fromLatin1(o.name));
    ASSERT_EQ(images.size(), 1);
    const QImage& image = images.first();
    QList<QPoint> transparent;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 255) transparent.append({x, y});
    EXPECT_GE(transparent.size(), o.minTransparent);
    EXPECT_LE(transparent.size(), o.maxTransparent);
    const int right = image.width() - 1, bottom = image.height() - 1;
    for (const QPoint& p : transparent) {
        EXPECT_TRUE((p.x() == 0 || p.x() == right) && (p.y() == 0 || p.y() == bottom))
            << "transparent pixel off the corners at " << p.x() << "," << p.y();
    }
}

const Opacity kOpacity[] = {
    {"title-bar.jpg", 0, 0},           {"separator.jpg", 0, 0},
    {"exit-dialog.jpg", 0, 0},         {"exit-ok.jpg", 0, 0},
    {"exit-ok-hover.jpg", 0, 0},       {"exit-cancel.jpg", 0, 0},
    {"exit-cancel-hover.jpg", 0, 0},   {"about.gif", 0, 0},
    {"about-close.gif", 0, 0},         {"about-close-hover.gif", 0, 0},
    {"update-prompt.gif", 0, 0},       {"prompt-check.gif", 0, 0},
    {"prompt-check-hover.gif", 0, 0},  {"prompt-cancel.gif", 0, 0},
    {"prompt-cancel-hover.gif", 0, 0}, {"updater-background.gif", 0, 0},
    {"label-progress.gif", 0, 0},      {"label-size.gif", 0, 0},
    {"label-speed.gif", 0, 0},         {"label-time.gif", 0, 0},
    {"updater-start.gif", 1, 2},       {"updater-cancel.gif", 1, 2},
};

INSTANTIATE_TEST_SUITE_P(Pictures, PictureOpacityTest, ::testing::ValuesIn(kOpacity));

}  // namespace
