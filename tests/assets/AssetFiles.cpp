/*
 * Helpers the asset tests share. They load an asset's bytes from the embedded resources, build its
 * path in the source tree and its @2x name, decode each image that Qt's readers find in it as
 * ARGB32, and read little-endian integers out of a byte array.
 */
#include "AssetFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>

QByteArray assetBytes(const QString& name) {
    QFile file(QStringLiteral(":/assets/") + name);
    // A resource that cannot be opened gives an empty array, so the later size checks fail instead
    // of the test crashing.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QString assetSourcePath(const QString& name) {
    return QStringLiteral(LANPO_ASSETS_SOURCE_DIR "/") + name;
}

QString atTwo(const char* name) {
    QString scaled = QString::fromLatin1(name);
    return scaled.insert(scaled.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
}

QList<QImage> decodedImages(const QString& name) {
    QByteArray bytes = assetBytes(name);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QList<QImage> images;
    // A reader that reports no count still gets one read attempt.
    const int count = std::max(1, reader.imageCount());
    const bool animation = reader.supportsAnimation();
    for (int i = 0; i < count; ++i) {
        // Animation readers step on by themselves; icon readers are told which image.
        if (!animation && i > 0 && !reader.jumpToImage(i)) break;
        const QImage image = reader.read();
        if (image.isNull()) break;
        images.append(image.convertToFormat(QImage::Format_ARGB32));
    }
    return images;
}

std::uint32_t u16At(const QByteArray& bytes, qsizetype offset) {
    // The first byte is the low one, so bytes 0x34 0x12 give 0x1234.
    return std::uint8_t(bytes[offset]) | std::uint32_t(std::uint8_t(bytes[offset + 1])) << 8;
}

std::uint32_t u32At(const QByteArray& bytes, qsizetype offset) {
    // The second 16-bit half is the high one.
    return u16At(bytes, offset) | u16At(bytes, offset + 2) << 16;
}

std::int32_t i32At(const QByteArray& bytes, qsizetype offset) {
    return std::int32_t(u32At(bytes, offset));
}
