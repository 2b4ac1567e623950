// The three mouse pointers: the skin arrow, and the arrow with a small cross (close) or
// with two small arrows (cancel). Pixel art: pointers are drawn without smoothing, the
// 1-bit mask allows nothing in between. At 2 the same art is enlarged as pixel art is
// (Scale2x), which keeps the mask's two levels and makes the diagonals' steps finer.
#include <QHash>
#include <QStringList>

#include "AssetSink.h"
#include "IconEncoder.h"
#include "Paint.h"
#include "Scale2x.h"
#include "art/Artwork.h"

namespace {

constexpr int kSize = 32;

// The skin arrow, 13 × 20, tip at (0, 0). K black outline; the rim along the upper-left
// edge in orange (L light, O orange, D dark); the body grey (H light, G grey, M dark).
const char* const kArrow[] = {
    "K",           "KK",           "KLK",           "KLOK",       "KLODK",
    "KLODHK",      "KLODGHK",      "KLODGGHK",      "KLODGGGHK",  "KLODGGGGHK",
    "KLODGGGGGHK", "KLODGGGGGGHK", "KLODGGMKKKKKK", "KLODKGMK",   "KLOKKGMK",
    "KLK  KGMK",   "KK   KGMK",    "K     KGMK",    "      KGMK", "       KK",
};

const QHash<char, QRgb>& inks() {
    static const QHash<char, QRgb> table{
        {'K', qRgb(0, 0, 0)},          {'L', qRgb(0xFF, 0xB5, 0x6A)}, {'O', qRgb(0xE9, 0x7F, 0x15)},
        {'D', qRgb(0xA6, 0x53, 0x00)}, {'H', qRgb(0xC1, 0xC1, 0xC1)}, {'G', qRgb(0x9D, 0x9D, 0x9D)},
        {'M', qRgb(0x7C, 0x7C, 0x7C)},
    };
    return table;
}

// Paints the grey `shape` pixels and outlines them in black: every transparent pixel
// touching the shape side by side becomes outline.
template <typename Shape>
void paintOutlinedShape(QImage& image, Shape inShape) {
    const QRgb grey = qRgb(0x9D, 0x9D, 0x9D);
    const QRgb black = qRgb(0, 0, 0);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (inShape(x, y)) {
                image.setPixel(x, y, grey);
                continue;
            }
            const bool touches =
                inShape(x - 1, y) || inShape(x + 1, y) || inShape(x, y - 1) || inShape(x, y + 1);
            if (touches && qAlpha(image.pixel(x, y)) == 0) image.setPixel(x, y, black);
        }
    }
}

// The close pointer's cross, 9 × 7, placed at (10, 15) at the arrow's lower right.
const char* const kCross[] = {
    " KK   KK ", "KGGK KGGK", " KGGKGGK ", "  KGGGK  ", " KGGKGGK ", "KGGK KGGK", " KK   KK ",
};

void paintArt(QImage& image, const char* const* rows, int count, QPoint at) {
    for (int y = 0; y < count; ++y) {
        for (int x = 0; rows[y][x] != '\0'; ++x) {
            const char c = rows[y][x];
            if (c != ' ') image.setPixel(at.x() + x, at.y() + y, inks().value(c));
        }
    }
}

QImage arrowPointer() {
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    paintArt(image, kArrow, int(std::size(kArrow)), QPoint(0, 0));
    return image;
}

QImage closePointer() {
    QImage image = arrowPointer();
    paintArt(image, kCross, int(std::size(kCross)), QPoint(10, 15));
    return image;
}

// Two small arrows from the point (10, 19): one to the right, one down to the right.
QImage cancelPointer() {
    QImage image = arrowPointer();
    paintOutlinedShape(image, [](int x, int y) {
        const bool rightShaft = y == 19 && x >= 10 && x <= 16;
        const bool rightHead = x >= 16 && x <= 18 && std::abs(y - 19) <= 2 - (x - 16);
        const int i = y - 19;
        const bool downShaft = i >= 0 && i <= 5 && x == 10 + i;
        const bool downHead = x <= 16 && y <= 26 && x + y >= 39;
        return rightShaft || rightHead || downShaft || downHead;
    });
    return image;
}

}  // namespace

void writePointers(AssetSink& sink) {
    const QPoint tip(0, 0);
    const struct {
        const char* file;
        QImage art;
    } pointers[] = {
        {"pointer-skin.cur", arrowPointer()},
        {"pointer-close.cur", closePointer()},
        {"pointer-cancel.cur", cancelPointer()},
    };
    for (const auto& pointer : pointers) {
        const QString name = QString::fromLatin1(pointer.file);
        sink.write(name, encodeCur(pointer.art, tip));
        sink.write(scaledName(name, 2), encodeCur(scale2x(pointer.art), tip * 2));
    }
}
