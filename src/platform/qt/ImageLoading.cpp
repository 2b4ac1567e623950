/*
 * Loads pictures, icons and cursors from resource paths or from file bytes held in memory. Byte
 * buffers are wrapped as a QByteArray and handed to Qt's image decoders. For pointer files, the
 * hot spot is read from the first directory entry, then the bytes are relabelled so the icon
 * decoder accepts them. cursorFor builds the three skinned pointers once and falls back to Qt's
 * standard shapes.
 */
#include "platform/qt/ImageLoading.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixmap>

#include "platform/qt/Conversions.h"

namespace lanpo::qt {

namespace {

QByteArray toByteArray(const Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

std::uint16_t readU16(const Bytes& bytes, std::size_t at) {
    // Little-endian word; the caller must keep at + 1 inside the buffer. Bytes 0x10, 0x00 give 16.
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

}  // namespace

Bytes readResource(std::string_view path) {
    QFile file(toQString(path));
    // A missing or unreadable path gives empty bytes, which later decode to a null image.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

QImage imageFromResource(std::string_view path) {
    if (path.empty()) return {};
    return QImage(toQString(path));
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
    QIcon icon;
    // A count of zero or less still gets one attempt at the first image.
    const int count = std::max(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        // Reading stops at the first image the reader cannot reach, and null images are skipped,
        // so the icon may come back empty.
        if (!reader.jumpToImage(i)) break;
        const QImage image = reader.read();
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

QCursor cursorFromCurBytes(const Bytes& file) {
    // ICONDIR (6 bytes), then the first ICONDIRENTRY: for pointer files its planes and
    // bit-count words hold the hot spot.
    constexpr std::size_t kEntry = 6;
    // A valid file needs the 6-byte header and a whole 16-byte entry, so at least 22 bytes;
    // anything shorter gets the arrow.
    if (file.size() < kEntry + 16) return QCursor(Qt::ArrowCursor);
    // Entry offsets 4 and 6 fall at file offsets 10 and 12.
    const int hotX = readU16(file, kEntry + 4);
    const int hotY = readU16(file, kEntry + 6);
    // Qt's icon reader takes pointer files once they are marked as icon files.
    Bytes asIcon = file;
    // Byte 2 is the low byte of the header's type word. The copy leaves the caller's bytes
    // unchanged.
    asIcon[2] = 1;
    const QImage image = imageFromBytes(asIcon);
    if (image.isNull()) return QCursor(Qt::ArrowCursor);
    return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

QCursor cursorFor(ui::Pointer pointer) {
    // Function-local statics are decoded on the first call only; later calls return copies.
    static const QCursor skin = cursorFromCurBytes(readResource(":/assets/pointer-skin.cur"));
    static const QCursor close = cursorFromCurBytes(readResource(":/assets/pointer-close.cur"));
    static const QCursor cancel =
        cursorFromCurBytes(readResource(":/assets/pointer-cancel.cur"));
    switch (pointer) {
        case ui::Pointer::Skin: return skin;
        case ui::Pointer::Close: return close;
        case ui::Pointer::Cancel: return cancel;
        case ui::Pointer::Hand: return QCursor(Qt::PointingHandCursor);
        case ui::Pointer::Default: break;
    }
    return QCursor(Qt::ArrowCursor);
}

}  // namespace lanpo::qt
