/*
 * Builds icon and pointer files in memory. iconFile first turns each image into a body with
 * iconImage. It then writes the six-byte directory header, one sixteen-byte entry per image giving
 * the size and byte offset of its body, and the bodies in the same order. The bodies are built
 * before anything is written because each entry needs its body's size before the next offset can
 * be summed. encodeIco stores 32-bit colour; encodeCur stores 24-bit colour with a hot spot in the
 * place of planes and bit count.
 */
#include "IconEncoder.h"

#include "BmpEncoder.h"
#include "LittleEndian.h"

namespace {

constexpr int kDirectorySize = 6;
constexpr int kEntrySize = 16;
constexpr int kInfoHeaderSize = 40;

// Rows are padded to whole 32-bit words: a 20-pixel mask row needs (20 + 31) / 32 * 4 = 4 bytes.
int maskRowBytes(int width) { return (width + 31) / 32 * 4; }
// At 24 bits a 10-pixel row holds 30 bytes, rounded up to 32.
int colourRowBytes(int width, int bitCount) { return (width * bitCount + 31) / 32 * 4; }

// The image as stored in an icon or pointer file: a bitmap header with doubled height,
// the colour rows and the AND mask rows, all bottom-up.
QByteArray iconImage(const QImage& image, int bitCount) {
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    const int w = src.width();
    const int h = src.height();
    const int colourRow = colourRowBytes(w, bitCount);
    QByteArray out;
    LittleEndian le(out);
    le.u32(kInfoHeaderSize);
    le.i32(w);
    // The height covers the colour rows and the mask rows together, so it is twice the picture's
    // height.
    le.i32(2 * h);
    le.u16(1);
    le.u16(bitCount);
    le.u32(0);
    // Image size field: both kinds of row times the height. The 16 zero bytes that follow fill the
    // remaining fields up to the 40-byte header.
    le.u32((colourRow + maskRowBytes(w)) * h);
    le.zeros(16);
    // Rows go out from the bottom line up, as bitmaps store them.
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QByteArray row(colourRow, '\0');
        for (int x = 0; x < w; ++x) {
            const QRgb p = line[x];
            if (bitCount == 32) {
                row[4 * x] = char(qBlue(p));
                row[4 * x + 1] = char(qGreen(p));
                row[4 * x + 2] = char(qRed(p));
                row[4 * x + 3] = char(qAlpha(p));
            } else if (!isMaskedOut(p)) {
                row[3 * x] = char(qBlue(p));
                row[3 * x + 1] = char(qGreen(p));
                row[3 * x + 2] = char(qRed(p));
            }
        }
        out.append(row);
    }
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QByteArray row(maskRowBytes(w), '\0');
        for (int x = 0; x < w; ++x) {
            // Bit 7 of each byte is the leftmost of its eight pixels: x = 9 sets 0x40 in byte 1.
            if (isMaskedOut(line[x])) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
    return out;
}

// `type` 1 is an icon, 2 a pointer; for pointers the two fields after the colour count
// hold the hot spot instead of planes and bit count.
QByteArray iconFile(int type, const QList<QImage>& images, int bitCount, QPoint hotSpot) {
    QList<QByteArray> bodies;
    for (const QImage& image : images) bodies.append(iconImage(image, bitCount));

    QByteArray out;
    LittleEndian le(out);
    le.u16(0);
    le.u16(type);
    le.u16(images.size());
    // The first body starts right after the directory: with two images at 6 + 2 * 16 = 38.
    int offset = kDirectorySize + kEntrySize * images.size();
    for (int i = 0; i < images.size(); ++i) {
        le.u8(images[i].width() & 0xFF);  // 256 is stored as 0
        le.u8(images[i].height() & 0xFF);
        le.u8(0);
        le.u8(0);
        // For an icon this field is a plane count of 1; for a pointer it is the hot spot's x.
        le.u16(type == 1 ? 1 : hotSpot.x());
        le.u16(type == 1 ? bitCount : hotSpot.y());
        le.u32(bodies[i].size());
        le.u32(offset);
        offset += bodies[i].size();
    }
    for (const QByteArray& body : bodies) out.append(body);
    return out;
}

}  // namespace

QByteArray encodeIco(const QList<QImage>& images) { return iconFile(1, images, 32, {}); }

QByteArray encodeCur(const QImage& image, QPoint hotSpot) {
    return iconFile(2, {image}, 24, hotSpot);
}
