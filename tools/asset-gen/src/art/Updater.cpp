// The updater window: its carbon background, the four label backgrounds cut from it and
// the faces of its two push buttons.
#include "AssetSink.h"
#include "ButtonFace.h"
#include "GifEncoder.h"
#include "Paint.h"
#include "Quantizer.h"
#include "Textures.h"
#include "art/Artwork.h"

namespace {

struct LabelCut {
    const char* file;
    QRect rect;
};

// The labels' rectangles on the window; each label shows the background under it.
const LabelCut kLabels[] = {
    {"label-progress.gif", QRect(17, 128, 96, 20)},
    {"label-size.gif", QRect(197, 128, 144, 20)},
    {"label-speed.gif", QRect(234, 152, 112, 20)},
    {"label-time.gif", QRect(15, 152, 96, 20)},
};

// What the GIF stores, decoded back: the picture in its 128 colours.
QImage decoded(const IndexedImage& indexed, int scale) {
    QImage image(indexed.width, indexed.height, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    for (int y = 0; y < indexed.height; ++y)
        for (int x = 0; x < indexed.width; ++x)
            image.setPixel(x, y, indexed.palette[indexed.at(x, y)]);
    return image;
}

// A button face filling the whole picture, on the carbon under the button's place; its
// two upper corner pixels (logical ones) are left transparent so that the face looks rounded.
QByteArray pushButton(const QImage& carbon, QPoint at, QSize size, const QString& words) {
    const int scale = scaleOf(carbon);
    QImage image = carbon.copy(scaled(QRect(at, size), scale));
    {
        QPainter p;
        beginSmooth(p, image);
        const FaceColours colours{QColor(0x8C, 0xD4, 0xFF), QColor(0x0C, 0x3C, 0xA8),
                                  QColor(0x06, 0x22, 0x66)};
        paintButtonFace(p, QRectF(QPointF(0, 0), QSizeF(size)), colours, words, 14, 2.5);
    }
    const QImage opaque = image.convertToFormat(QImage::Format_RGB32);
    QList<QRgb> palette = buildPalette({opaque}, 255);
    IndexedImage indexed = mapToPalette(opaque, palette);
    const int transparent = int(palette.size());
    indexed.palette.append(qRgb(0, 0, 0));
    for (int y = 0; y < scale; ++y) {
        for (int x = 0; x < scale; ++x) {
            indexed.indices[y * indexed.width + x] = std::uint8_t(transparent);
            indexed.indices[y * indexed.width + indexed.width - 1 - x] = std::uint8_t(transparent);
        }
    }
    return encodeStillGif(indexed, 256, transparent);
}

}  // namespace

QImage carbonBackground(int scale) {
    return carbonFibre(520, 320, QColor(0x35, 0x35, 0x35), QColor(0x09, 0x09, 0x09), scale);
}

void writeUpdater(AssetSink& sink) {
    for (const int scale : kScales) {
        const auto name = [scale](const char* file) {
            return scaledName(QString::fromLatin1(file), scale);
        };
        const QImage carbon = carbonBackground(scale);
        const IndexedImage background = mapToPalette(carbon, buildPalette({carbon}, 128));
        sink.write(name("updater-background.gif"), encodeStillGif(background, 128));

        const QImage shown = decoded(background, scale);
        for (const LabelCut& label : kLabels) {
            sink.write(name(label.file),
                       encodeQuantisedGif(shown.copy(scaled(label.rect, scale)), 32));
        }
        sink.write(name("updater-start.gif"), pushButton(shown, QPoint(126, 190), QSize(108, 38),
                                                         QStringLiteral("立即在线升级")));
        sink.write(name("updater-cancel.gif"),
                   pushButton(shown, QPoint(257, 190), QSize(76, 38), QStringLiteral("取消升级")));
    }
}
