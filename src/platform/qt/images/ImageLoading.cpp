#include "platform/qt/images/ImageLoading.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <cmath>

#include "platform/qt/Conversions.h"
#include "platform/qt/images/PicturePrefetch.h"

namespace lanpo::qt::images {

namespace {

QByteArray toByteArray(const Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

std::uint16_t readU16(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::vector<QImage> decodePictures(QImageReader& reader) {
    std::vector<QImage> images;
    if (reader.format() != "ico") {
        if (QImage image = reader.read(); !image.isNull()) images.push_back(std::move(image));
        return images;
    }
    const int count = std::max(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        if (!reader.jumpToImage(i)) break;
        if (QImage image = reader.read(); !image.isNull()) images.push_back(std::move(image));
    }
    return images;
}

// Decoded meanwhile by the prefetch where it holds the file, decoded here otherwise.
std::vector<QImage> resourcePictures(std::string_view path) {
    if (std::optional<std::vector<QImage>> decoded = takePrefetched(path)) {
        return std::move(*decoded);
    }
    return decodeResource(path);
}

QIcon iconOf(const std::vector<QImage>& images) {
    QIcon icon;
    for (const QImage& image : images) icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

}  // namespace

int pictureScaleFor(double devicePixelRatio) { return devicePixelRatio > 1.0 ? 2 : 1; }

double screenPixelRatio() { return qApp != nullptr ? qApp->devicePixelRatio() : 1.0; }

int pictureScale() { return pictureScaleFor(screenPixelRatio()); }

std::string pictureFile(std::string_view path, int scale) {
    const std::size_t dot = path.rfind('.');
    if (scale == 1 || dot == std::string_view::npos) return std::string(path);
    std::string scaled = std::string(path.substr(0, dot)) + "@" + std::to_string(scale) + "x" +
                         std::string(path.substr(dot));
    return QFile::exists(toQString(scaled)) ? scaled : std::string(path);
}

QImage fittedToRatio(const QImage& picture, double devicePixelRatio) {
    if (picture.isNull() || qFuzzyCompare(picture.devicePixelRatio(), devicePixelRatio)) {
        return picture;
    }
    const QSizeF logical = picture.deviceIndependentSize();
    const QSize pixels(static_cast<int>(std::lround(logical.width() * devicePixelRatio)),
                       static_cast<int>(std::lround(logical.height() * devicePixelRatio)));
    QImage fitted = picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    fitted.setDevicePixelRatio(devicePixelRatio);
    return fitted;
}

Bytes readResource(std::string_view path) {
    QFile file(toQString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

std::vector<QImage> decodeResource(std::string_view path) {
    QImageReader reader(toQString(path));
    return decodePictures(reader);
}

QImage imageFromResource(std::string_view path) { return imageFromResource(path, pictureScale()); }

// Qt's reader gives a file with the "@2x" mark the device pixel ratio 2.
QImage imageFromResource(std::string_view path, int scale) {
    if (path.empty()) return {};
    const std::vector<QImage> pictures = resourcePictures(pictureFile(path, scale));
    return pictures.empty() ? QImage() : pictures.front();
}

QPixmap pixmapFromResource(std::string_view path) {
    return QPixmap::fromImage(fittedToRatio(imageFromResource(path), screenPixelRatio()));
}

QImage imageFromBytes(const Bytes& file) {
    QImage image;
    image.loadFromData(toByteArray(file));
    return image;
}

QIcon iconFromIcoBytes(const Bytes& file) {
    QByteArray data = toByteArray(file);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    return iconOf(decodePictures(reader));
}

QIcon iconFromResource(std::string_view path) { return iconOf(resourcePictures(path)); }

namespace {

// A pointer file starts with its directory (6 bytes), then the entry of its first image.
constexpr std::size_t kFirstEntry = 6;

std::uint32_t readU32(const Bytes& bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// The first image of a pointer file: a bottom-up 24- or 32-bit colour bitmap of twice the
// image's height, followed by its 1-bit mask in which a set bit is a transparent pixel.
// Qt's icon reader ignores the mask of 24-bit images, so the pointer is decoded here.
QImage pointerImage(const Bytes& file) {
    const std::size_t offset = readU32(file, kFirstEntry + 12);
    if (offset + 40 > file.size()) return {};
    const int width = static_cast<int>(readU32(file, offset + 4));
    const int height = static_cast<int>(readU32(file, offset + 8)) / 2;
    const int bits = readU16(file, offset + 14);
    if (width <= 0 || height <= 0 || width > 256 || height > 256 || (bits != 24 && bits != 32)) {
        return {};
    }
    const std::size_t colourStride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    const std::size_t maskStride = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
    const std::size_t colours = offset + readU32(file, offset);
    const std::size_t mask = colours + colourStride * height;
    if (mask + maskStride * height > file.size()) return {};

    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        const std::size_t row = colours + colourStride * (height - 1 - y);
        const std::size_t maskRow = mask + maskStride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const std::size_t at = row + static_cast<std::size_t>(x) * (bits / 8);
            const bool transparent = (file[maskRow + x / 8] >> (7 - x % 8)) & 1;
            const int alpha = transparent ? 0 : (bits == 32 ? file[at + 3] : 255);
            image.setPixel(x, y, qRgba(file[at + 2], file[at + 1], file[at], alpha));
        }
    }
    return image;
}

}  // namespace

// The hot spot is given in the picture's pixels, as Qt's xcb plugin takes it (Qt 6.4 hands
// the X server the picture and the hot spot as they are, whatever the ratio); its Wayland
// plugin reads it in logical pixels. The pointers point with their top-left pixel, the
// same point in both.
QCursor cursorFromCurBytes(const Bytes& file, int scale, double devicePixelRatio) {
    // The first entry's planes and bit-count words hold a pointer file's hot spot.
    if (file.size() < kFirstEntry + 16) return QCursor(Qt::ArrowCursor);
    QImage image = pointerImage(file);
    if (image.isNull()) return QCursor(Qt::ArrowCursor);
    image.setDevicePixelRatio(scale);
    const QImage fitted = fittedToRatio(image, devicePixelRatio);
    const double factor = fitted.devicePixelRatio() / scale;
    const QPointF hotSpot(readU16(file, kFirstEntry + 4), readU16(file, kFirstEntry + 6));
    return QCursor(QPixmap::fromImage(fitted), static_cast<int>(std::lround(hotSpot.x() * factor)),
                   static_cast<int>(std::lround(hotSpot.y() * factor)));
}

QCursor pointerCursor(Pointer pointer, double devicePixelRatio) {
    const auto fromFile = [devicePixelRatio](std::string_view path) {
        const int scale = pictureScaleFor(devicePixelRatio);
        return cursorFromCurBytes(readResource(pictureFile(path, scale)), scale, devicePixelRatio);
    };
    switch (pointer) {
        case Pointer::Skin:
            return fromFile(":/assets/pointer-skin.cur");
        case Pointer::Close:
            return fromFile(":/assets/pointer-close.cur");
        case Pointer::Cancel:
            return fromFile(":/assets/pointer-cancel.cur");
        case Pointer::Hand:
            return QCursor(Qt::PointingHandCursor);
        case Pointer::Default:
            break;
    }
    return QCursor(Qt::ArrowCursor);
}

QCursor cursorFor(Pointer pointer) {
    static const QCursor skin = pointerCursor(Pointer::Skin, screenPixelRatio());
    static const QCursor close = pointerCursor(Pointer::Close, screenPixelRatio());
    static const QCursor cancel = pointerCursor(Pointer::Cancel, screenPixelRatio());
    switch (pointer) {
        case Pointer::Skin:
            return skin;
        case Pointer::Close:
            return close;
        case Pointer::Cancel:
            return cancel;
        default:
            return pointerCursor(pointer, screenPixelRatio());
    }
}

}  // namespace lanpo::qt::images
