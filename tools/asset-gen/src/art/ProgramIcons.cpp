// The program icon, the updater icon, the main window icon and the Linux desktop icons.
#include <QBuffer>

#include "AssetSink.h"
#include "Emblem.h"
#include "IconEncoder.h"
#include "Paint.h"
#include "art/Artwork.h"

namespace {

// Every icon file holds these sizes in this order.
constexpr int kIconSizes[] = {72, 64, 48, 32, 24, 16};

// The tile nearly fills the icon; small sizes get a whole-pixel edge so that the rounded
// square stays crisp.
QRectF tileRect(int size) {
    const double margin = size >= 48 ? size / 24.0 : size >= 24 ? 1.0 : 0.0;
    return QRectF(margin, margin, size - 2 * margin, size - 2 * margin);
}

// A white arrow shaped like a flame: a licking tongue at the top that curves down into
// a broad head pointing at the lower middle. In a 100-unit box.
QPainterPath flameArrow(const QRectF& box) {
    QPainterPath p;
    p.moveTo(50, 93);
    p.lineTo(81, 58);
    p.lineTo(64, 58);
    p.cubicTo(68, 42, 82, 30, 72, 6);
    p.cubicTo(66, 20, 50, 24, 40, 36);
    p.cubicTo(33, 44, 34, 52, 37, 58);
    p.lineTo(19, 58);
    p.closeSubpath();
    QTransform t;
    t.translate(box.left(), box.top());
    t.scale(box.width() / 100.0, box.height() / 100.0);
    return t.map(p);
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QList<QImage> allSizes(QImage (*draw)(int)) {
    QList<QImage> images;
    for (int size : kIconSizes) images.append(draw(size));
    return images;
}

}  // namespace

QImage programIconImage(int size) {
    QImage image = newCanvas(size, size);
    QPainter painter;
    beginSmooth(painter, image);
    paintLogoTile(painter, tileRect(size), TileStyle::Black, size <= 24);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

namespace {

QImage updaterIconImage(int size) {
    QImage image = newCanvas(size, size);
    QPainter painter;
    beginSmooth(painter, image);
    const QRectF rect = tileRect(size);
    const double radius = rect.width() * 0.2;
    QPainterPath tile;
    tile.addRoundedRect(rect, radius, radius);
    painter.fillPath(tile,
                     verticalGradient(rect, QColor(0xFF, 0xA5, 0x2C), QColor(0xA8, 0x12, 0x0C)));
    const double inset = rect.width() * (size <= 24 ? 0.08 : 0.12);
    const QPainterPath arrow = flameArrow(rect.adjusted(inset, inset, -inset, -inset));
    fillWithShadow(painter, arrow, QColor(255, 255, 255), QColor(90, 0, 0, size <= 24 ? 90 : 130),
                   QPointF(0, size / 48.0), size >= 48 ? 2 : 0);
    paintGloss(painter, tile, 0.3, 0.46);
    painter.setPen(QPen(QColor(0x80, 0x10, 0x08), std::max(0.75, size / 48.0)));
    painter.setBrush(Qt::NoBrush);
    const double h = std::max(0.75, size / 48.0) / 2;
    painter.drawRoundedRect(rect.adjusted(h, h, -h, -h), radius - h, radius - h);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

void writeProgramIcons(AssetSink& sink) {
    const QList<QImage> program = allSizes(programIconImage);
    sink.write(QStringLiteral("program-icon.ico"), encodeIco(program));
    sink.write(QStringLiteral("updater-icon.ico"), encodeIco(allSizes(updaterIconImage)));
    // The main window shows the same emblem as the tray: the 32 and 16 pixel images.
    sink.write(QStringLiteral("main-window-icon.ico"), encodeIco({program[3], program[5]}));
    for (const QImage& image : program) {
        const QString size = QString::number(image.width());
        sink.write(QStringLiteral("linux/icons/%1x%1/lanpo-musicbox.png").arg(size), png(image));
    }
}
