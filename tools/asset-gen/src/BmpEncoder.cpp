/*
 * Encodes images as BMP bytes in three forms: 24-bit colour, 32-bit with alpha, and a 1-bit mask.
 * Each encoder converts to a 32-bit Qt format, gets the headers from header(), appends its palette
 * or channel masks, then writes rows from the last scanline up.
 */
#include "BmpEncoder.h"

#include "LittleEndian.h"

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kV4HeaderSize = 108;

// Row bytes are rounded up to a multiple of four; 3 pixels at 24 bits give (72 + 31) / 32 * 4 = 12
// bytes.
int paddedRowBytes(int bits) { return (bits + 31) / 32 * 4; }

QByteArray header(int headerSize, int width, int height, int bitCount, int compression,
                  int paletteEntries, int imageBytes) {
    QByteArray out;
    LittleEndian le(out);
    // For the mask this is 14 + 40 + 2 * 4 = 62, so the bytes appended after header() must match
    // paletteEntries.
    const int pixelOffset = kFileHeaderSize + headerSize + paletteEntries * 4;
    out.append("BM", 2);
    le.u32(pixelOffset + imageBytes);
    le.u32(0);
    le.u32(pixelOffset);
    le.u32(headerSize);
    le.i32(width);
    le.i32(height);  // positive: bottom-up rows
    le.u16(1);
    le.u16(bitCount);
    le.u32(compression);
    le.u32(imageBytes);
    le.i32(2835);  // 72 dots per inch
    le.i32(2835);
    le.u32(paletteEntries);
    le.u32(0);
    return out;
}

}  // namespace

QByteArray encodeBmp24(const QImage& image) {
    const QImage src = image.convertToFormat(QImage::Format_RGB32);
    const int rowBytes = paddedRowBytes(src.width() * 24);
    QByteArray out =
        header(kInfoHeaderSize, src.width(), src.height(), 24, 0, 0, rowBytes * src.height());
    for (int y = src.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < src.width(); ++x) {
            // Pixels are stored blue, green, red; the row's padding bytes stay zero from its
            // initialisation.
            row[3 * x] = char(qBlue(line[x]));
            row[3 * x + 1] = char(qGreen(line[x]));
            row[3 * x + 2] = char(qRed(line[x]));
        }
        out.append(row);
    }
    return out;
}

QByteArray encodeBmp32(const QImage& image) {
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    constexpr int kBitFields = 3;
    QByteArray out = header(kV4HeaderSize, src.width(), src.height(), 32, kBitFields, 0,
                            src.width() * 4 * src.height());
    LittleEndian le(out);
    // These masks, the colour-space tag and the zeroed end points and gamma make up the 68 bytes
    // by which the 108-byte header exceeds the 40 bytes header() wrote.
    le.u32(0x00FF0000);  // red
    le.u32(0x0000FF00);  // green
    le.u32(0x000000FF);  // blue
    le.u32(0xFF000000);  // alpha
    le.tag("BGRs");      // LCS_sRGB, stored little-endian as 'sRGB'
    le.zeros(36 + 12);   // end points and gamma, unused with sRGB
    for (int y = src.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        // Written little-endian, a QRgb gives the bytes B, G, R, A, matching the masks; four bytes
        // per pixel needs no row padding.
        for (int x = 0; x < src.width(); ++x) le.u32(line[x]);
    }
    return out;
}

QByteArray encodeBmpMask(const QImage& image) {
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    const int rowBytes = paddedRowBytes(src.width());
    QByteArray out =
        header(kInfoHeaderSize, src.width(), src.height(), 1, 0, 2, rowBytes * src.height());
    LittleEndian le(out);
    le.u32(0x00000000);  // index 0: black, drawn
    le.u32(0x00FFFFFF);  // index 1: white, transparent
    for (int y = src.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < src.width(); ++x) {
            // The leftmost pixel takes the high bit: x = 10 sets 0x20 in byte 1.
            if (isMaskedOut(line[x])) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
    return out;
}
