// The title bar's band, the separator strip under it and its two button pictures.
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

QImage magentaPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kMagenta);
    return image;
}

// The minimise picture: a silver frame whose lower-left corner is cut by three steps,
// and a white bar.
QImage minimisePicture() {
    QImage image = magentaPicture(27, 20);
    for (int x = 0; x < 27; ++x) image.setPixel(x, 0, kSilver);
    for (int y = 0; y <= 16; ++y) image.setPixel(0, y, kSilver);
    for (int y = 0; y < 20; ++y) image.setPixel(26, y, kSilver);
    image.setPixel(1, 17, kSilver);
    image.setPixel(2, 18, kSilver);
    for (int x = 3; x < 27; ++x) image.setPixel(x, 19, kSilver);
    for (int y = 10; y <= 11; ++y)
        for (int x = 10; x <= 18; ++x) image.setPixel(x, y, kWhite);
    return image;
}

// The close picture: a silver frame whose lower-right corner is cut by two steps, and a
// white diagonal cross whose strokes are three pixels wide per row, two at their ends.
QImage closePicture() {
    QImage image = magentaPicture(40, 20);
    for (int x = 0; x < 40; ++x) image.setPixel(x, 0, kSilver);
    for (int y = 0; y < 20; ++y) image.setPixel(0, y, kSilver);
    for (int y = 0; y <= 17; ++y) image.setPixel(39, y, kSilver);
    image.setPixel(38, 18, kSilver);
    for (int x = 0; x <= 37; ++x) image.setPixel(x, 19, kSilver);
    for (int i = 0; i < 9; ++i) {
        for (int d = -1; d <= 1; ++d) {
            const int down = i + d;    // the stroke from the upper left
            const int up = 8 - i + d;  // the stroke from the upper right
            if (down >= 0 && down <= 8) image.setPixel(15 + down, 5 + i, kWhite);
            if (up >= 0 && up <= 8) image.setPixel(15 + up, 5 + i, kWhite);
        }
    }
    return image;
}

void fillRow(QImage& image, int y, const QColor& colour) {
    for (int x = 0; x < image.width(); ++x) image.setPixelColor(x, y, colour);
}

// The sky-blue band behind the title bar, with a fine grain.
QImage titleBarPicture() {
    QImage image = newCanvas(540, 55, Qt::black);
    const QColor top(0x66, 0xB0, 0xD5), bottom(0x5D, 0x9E, 0xC1);
    for (int y = 0; y <= 35; ++y) fillRow(image, y, mix(top, bottom, y / 35.0));
    for (int y = 38; y <= 54; ++y) fillRow(image, y, QColor(0x6E, 0xB9, 0xDC));
    addGrain(image, 2.5, 0x7469746C65ull);
    // The two lines stay clean: the separator strip repeats them exactly.
    fillRow(image, 36, QColor(0x38, 0x75, 0xA0));
    fillRow(image, 37, QColor(0xA0, 0xE5, 0xEC));
    return image;
}

QImage separatorPicture() {
    QImage image = newCanvas(540, 5, Qt::black);
    for (int y = 0; y <= 2; ++y) fillRow(image, y, QColor(0x5C, 0x9F, 0xC0));
    fillRow(image, 3, QColor(0x3A, 0x75, 0x9E));
    fillRow(image, 4, QColor(0xA1, 0xE4, 0xF1));
    return image;
}

}  // namespace

void writeTitleBar(AssetSink& sink) {
    sink.write(QStringLiteral("minimise.bmp"), encodeBmp24(minimisePicture()));
    sink.write(QStringLiteral("close.bmp"), encodeBmp24(closePicture()));
    sink.write(QStringLiteral("title-bar.jpg"), encodeJpeg(titleBarPicture(), 98));
    sink.write(QStringLiteral("separator.jpg"), encodeJpeg(separatorPicture(), 100));
}
