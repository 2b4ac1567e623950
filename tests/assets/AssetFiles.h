#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <cstdint>

// Access to the built-in assets for the tests: through the embedded resources, as the
// program reads them, and as files in the source tree, for the outside tools.

// The bytes of ":/assets/<name>".
QByteArray assetBytes(const QString& name);

// The path of src/assets/<name> in the source tree.
QString assetSourcePath(const QString& name);

// The name of the asset's picture drawn at 2: "name@2x.ext".
QString atTwo(const char* name);

// Every image of the asset as Qt's readers decode it (one for still pictures, each
// frame composed for animations, each image of an icon file).
QList<QImage> decodedImages(const QString& name);

// Little-endian fields of a file image.
std::uint32_t u16At(const QByteArray& bytes, qsizetype offset);
std::uint32_t u32At(const QByteArray& bytes, qsizetype offset);
std::int32_t i32At(const QByteArray& bytes, qsizetype offset);

// The colour of a pixel without its alpha, as 0xRRGGBB.
inline std::uint32_t rgbAt(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFFu;
}
