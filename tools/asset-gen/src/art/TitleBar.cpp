// The title bar's band, the separator strip under it and its two button pictures.
#include <cmath>
#include <optional>

#include "AssetSink.h"
#include "BmpEncoder.h"
#include "JpegEncoder.h"
#include "Paint.h"
#include "Textures.h"
#include "art/Artwork.h"

namespace {

const QRgb kSilver = qRgb(0xC0, 0xC0, 0xC0);
const QRgb kMagenta = qRgb(0xFF, 0x00, 0xFF);  // drawn as transparent
const QRgb kWhite = qRgb(0xFF, 0xFF, 0xFF);

// A keyed picture of `width` × `height` logical pixels at `scale`: each pixel takes the
// colour `colourAt` gives for its centre in logical coordinates, magenta where it gives
// none. The pictures are drawn on a colour key, so they have no soft edges; at scale 2 the
// diagonals step in half pixels.
template <typename ColourAt>
QImage keyedPicture(int width, int height, int scale, ColourAt colourAt) {
    QImage image(width * scale, height * scale, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double u = (x + 0.5) / scale, v = (y + 0.5) / scale;
            image.setPixel(x, y, colourAt(u, v).value_or(kMagenta));
        }
    }
    return image;
}

bool inside(double u, double v, double left, double top, double right, double bottom) {
    return u >= left && u < right && v >= top && v < bottom;
}

// A diagonal one pixel wide through (u0, v0), falling (slope 1) or rising (slope -1).
bool onDiagonal(double u, double v, double u0, double v0, int slope) {
    return std::abs((u - u0) - slope * (v - v0)) <= 0.5;
}

// The minimise picture: a silver frame whose lower-left corner is cut by a diagonal of
// three steps, and a white bar.
QImage minimisePicture(int scale) {
    return keyedPicture(27, 20, scale, [](double u, double v) -> std::optional<QRgb> {
        const bool frame = v < 1 || (u < 1 && v < 17) || u >= 26 || (v >= 19 && u >= 3) ||
                           (inside(u, v, 1, 17, 3, 19) && onDiagonal(u, v, 1.5, 17.5, 1));
        if (frame) return kSilver;
        if (inside(u, v, 10, 10, 19, 12)) return kWhite;
        return std::nullopt;
    });
}

// The close picture: a silver frame whose lower-right corner is cut by a diagonal of two
// steps, and a white diagonal cross whose strokes are three pixels wide per row, two at
// their ends.
QImage closePicture(int scale) {
    return keyedPicture(40, 20, scale, [](double u, double v) -> std::optional<QRgb> {
        const bool frame = v < 1 || u < 1 || (u >= 39 && v < 18) || (v >= 19 && u < 38) ||
                           (inside(u, v, 38, 18, 40, 20) && onDiagonal(u, v, 38.5, 18.5, -1));
        if (frame) return kSilver;
        const bool cross = inside(u, v, 15, 5, 24, 14) &&
                           (std::abs((u - 15) - (v - 5)) <= 1.5 || std::abs(u + v - 29) <= 1.5);
        if (cross) return kWhite;
        return std::nullopt;
    });
}

// Fills logical row `y` of a picture at `scale`.
void fillRow(QImage& image, int y, const QColor& colour) {
    const int scale = scaleOf(image);
    for (int row = y * scale; row < (y + 1) * scale; ++row)
        for (int x = 0; x < image.width(); ++x) image.setPixelColor(x, row, colour);
}

// The sky-blue band behind the title bar, with a fine grain.
QImage titleBarPicture(int scale) {
    QImage image = newCanvas(540, 55, Qt::black, scale);
    const QColor top(0x66, 0xB0, 0xD5), bottom(0x5D, 0x9E, 0xC1);
    // The gradient runs over the band's first 36 rows, smoothly at every density.
    for (int row = 0; row < 36 * scale; ++row) {
        const QColor colour = mix(top, bottom, (row / double(scale)) / 35.0);
        for (int x = 0; x < image.width(); ++x) image.setPixelColor(x, row, colour);
    }
    for (int y = 38; y <= 54; ++y) fillRow(image, y, QColor(0x6E, 0xB9, 0xDC));
    addGrain(image, 2.5, 0x7469746C65ull);
    // The two lines stay clean: the separator strip repeats them exactly.
    fillRow(image, 36, QColor(0x38, 0x75, 0xA0));
    fillRow(image, 37, QColor(0xA0, 0xE5, 0xEC));
    return image;
}

QImage separatorPicture(int scale) {
    QImage image = newCanvas(540, 5, Qt::black, scale);
    for (int y = 0; y <= 2; ++y) fillRow(image, y, QColor(0x5C, 0x9F, 0xC0));
    fillRow(image, 3, QColor(0x3A, 0x75, 0x9E));
    fillRow(image, 4, QColor(0xA1, 0xE4, 0xF1));
    return image;
}

}  // namespace

void writeTitleBar(AssetSink& sink) {
    for (const int scale : kScales) {
        const auto name = [scale](const char* file) {
            return scaledName(QString::fromLatin1(file), scale);
        };
        sink.write(name("minimise.bmp"), encodeBmp24(minimisePicture(scale)));
        sink.write(name("close.bmp"), encodeBmp24(closePicture(scale)));
        sink.write(name("title-bar.jpg"), encodeJpeg(titleBarPicture(scale), 98));
        sink.write(name("separator.jpg"), encodeJpeg(separatorPicture(scale), 100));
    }
}
