// The start-up picture: a blue card with the logo, the product's name and a row of three
// dots whose highlight moves along in three frames.
#include <QPainterPath>

#include "AssetSink.h"
#include "Emblem.h"
#include "Fonts.h"
#include "GifEncoder.h"
#include "Paint.h"
#include "Quantizer.h"
#include "Textures.h"
#include "art/Artwork.h"

namespace {

constexpr int kWidth = 538;
constexpr int kHeight = 331;

const QRgb kBrightDot = qRgb(0x04, 0xFA, 0xE9);
const QRgb kDarkDot = qRgb(0x1D, 0x6E, 0xAA);
// Each dot is 9 wide, so the gaps between them are 23 and 24 pixels.
constexpr int kDotLeft[3] = {224, 256, 289};
constexpr int kDotTop = 282;
constexpr int kDotWidth = 9;
constexpr int kDotHeight = 8;

// The two patches that move the highlight: 48 × 10 pixels at these places.
constexpr QPoint kPatchAt[2] = {{220, 282}, {253, 282}};
constexpr QSize kPatchSize(48, 10);
// 50 centiseconds means each frame stays for half a second.
constexpr int kFrameDelay = 50;

QImage background(int scale) {
    QImage image = newCanvas(kWidth, kHeight, Qt::black, scale);
    QPainter p;
    beginSmooth(p, image);
    // The glow is centred on x 269, half of kWidth, with a 330 radius that reaches past the
    // corners' horizontal distance.
    QRadialGradient glow(QPointF(269, 150), 330);
    glow.setColorAt(0.0, QColor(0x4A, 0xA6, 0xEC));
    glow.setColorAt(0.45, QColor(0x24, 0x74, 0xCC));
    glow.setColorAt(1.0, QColor(0x0C, 0x36, 0x8C));
    p.fillRect(QRect(0, 0, kWidth, kHeight), glow);
    // Two faint sweeping light bands give the card some depth.
    for (int i = 0; i < 2; ++i) {
        QPainterPath band;
        // The bands start at y 196 and 218, and the second is fainter, with alpha 10 against 16.
        const double y0 = 196 + 22 * i;
        band.moveTo(-10, y0);
        band.cubicTo(150, y0 - 70 + 20 * i, 360, y0 + 40, 550, y0 - 60 + 15 * i);
        band.lineTo(550, y0 - 48 + 15 * i);
        band.cubicTo(360, y0 + 56, 150, y0 - 52 + 20 * i, -10, y0 + 16);
        band.closeSubpath();
        p.fillPath(band, QColor(255, 255, 255, 16 - 6 * i));
    }
    p.end();
    // Grain is added after the painter has ended and before the title is drawn, so the title and
    // text stay free of it.
    addGrain(image, 3.0, 0x73706C617368ull);
    return image;
}

void paintTitle(QPainter& p) {
    const QRectF tile(70, 66, 70, 70);
    QPainterPath tileShape;
    tileShape.addRoundedRect(tile, 14, 14);
    // The fill is transparent, so only the drop shadow is drawn. The white logo tile is painted
    // over it next.
    fillWithShadow(p, tileShape, Qt::transparent, QColor(0, 20, 70, 110), QPointF(0, 3), 6);
    paintLogoTile(p, tile, TileStyle::White);

    const QPainterPath name =
        textPath(QStringLiteral("澜珀音乐盒"), Face::SansBold, 50, QPointF(154, 122), 1);
    fillWithShadow(
        p, name,
        verticalGradient(name.boundingRect(), QColor(255, 255, 255), QColor(0xD6, 0xF2, 0xFF)),
        QColor(0, 24, 80, 150), QPointF(1.5, 2.5), 4);

    // The edition tag: a small orange badge with "迷你版", and "2.0" under it.
    const QRectF badge(416, 72, 52, 22);
    QPainterPath badgeShape;
    badgeShape.addRoundedRect(badge, 5, 5);
    fillWithShadow(p, badgeShape,
                   verticalGradient(badge, QColor(0xFF, 0xAE, 0x35), QColor(0xEE, 0x62, 0x0C)),
                   QColor(0, 24, 80, 120), QPointF(0, 1.5), 3);
    paintGloss(p, badgeShape, 0.35, 0.5);
    p.fillPath(centredTextPath(QStringLiteral("迷你版"), Face::SansBold, 14, badge), Qt::white);
    const QPainterPath version =
        textPath(QStringLiteral("2.0"), Face::SansBold, 30, QPointF(418, 124));
    fillWithShadow(p, version, QColor(255, 255, 255), QColor(0, 24, 80, 150), QPointF(1, 2), 3);
}

void paintLoadingText(QImage& image) {
    const QPainterPath words = centredTextPath(QStringLiteral("加载中...请稍后!"), Face::Sans, 17,
                                               QRectF(0, 236, kWidth, 20), 1);
    const QRectF ink = words.boundingRect();
    // The mirrored reflection: the words flipped under their baseline, fading out.
    QImage reflection = newCanvas(kWidth, kHeight, Qt::transparent, scaleOf(image));
    {
        QPainter r;
        beginSmooth(r, reflection);
        QTransform flip;
        // The flip maps y to 2b + 2 − y, where b is the ink's bottom, mirroring about b + 1. For
        // example, with b = 252, the ink's bottom goes to 254 and a top at 236 goes to 270.
        flip.translate(0, 2 * ink.bottom() + 2);
        flip.scale(1, -1);
        r.fillPath(flip.map(words), QColor(255, 255, 255));
        // DestinationIn keeps the mirrored words only as far as the gradient's alpha allows: 110
        // just under the words, falling to 0 over 0.8 of the text height. Beyond that the padded
        // end colour clears everything.
        r.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient fade(0, ink.bottom() + 1, 0, ink.bottom() + 1 + ink.height() * 0.8);
        fade.setColorAt(0, QColor(0, 0, 0, 110));
        fade.setColorAt(1, QColor(0, 0, 0, 0));
        r.fillRect(QRect(0, 0, kWidth, kHeight), fade);
    }
    // The painter r has ended at the closing brace, so the blur works on a finished image.
    blur(reflection, 1);
    QPainter p;
    beginSmooth(p, image);
    // The reflection is laid down before the words, so the words sit over any blurred overlap.
    p.drawImage(0, 0, reflection);
    fillWithShadow(p, words, QColor(255, 255, 255), QColor(0, 24, 80, 140), QPointF(1, 1.5), 2);
}

// Coverage of the round dot at each of its 9 × 8 logical pixels (times `scale` each way),
// from 8 × 8 samples per pixel.
double dotCoverage(int x, int y, int scale) {
    int inside = 0;
    for (int sy = 0; sy < 8; ++sy) {
        for (int sx = 0; sx < 8; ++sx) {
            // x and y are device pixels and are divided by scale to give logical units. At scale
            // 1, pixel (0, 0) has all its samples outside the ellipse, while pixel (4, 3) lies
            // wholly inside and gives 1.
            const double dx = (x + (sx + 0.5) / 8) / scale - kDotWidth / 2.0;
            const double dy = (y + (sy + 0.5) / 8) / scale - kDotHeight / 2.0;
            const double rx = kDotWidth / 2.0, ry = kDotHeight / 2.0;
            if (dx * dx / (rx * rx) + dy * dy / (ry * ry) <= 1.0) ++inside;
        }
    }
    return inside / 64.0;
}

void paintDots(QImage& image, int bright) {
    const int scale = scaleOf(image);
    for (int d = 0; d < 3; ++d) {
        const QColor ink = QColor::fromRgb(d == bright ? kBrightDot : kDarkDot);
        for (int y = 0; y < kDotHeight * scale; ++y) {
            for (int x = 0; x < kDotWidth * scale; ++x) {
                const double c = dotCoverage(x, y, scale);
                if (c <= 0) continue;
                const QPoint at(kDotLeft[d] * scale + x, kDotTop * scale + y);
                // Each pixel is blended toward the dot's ink with its coverage as the weight, so
                // edge pixels keep some of the background.
                image.setPixelColor(at, mix(image.pixelColor(at), ink, c));
            }
        }
    }
}

// The pixels of `after` that differ from `before`, inside `rect`; the rest transparent.
GifFrame patch(const IndexedImage& before, const IndexedImage& after, QPoint at, int scale) {
    // The patch position is converted to device pixels so that it indexes the full-size indexed
    // images.
    at *= scale;
    GifFrame frame;
    frame.offset = at;
    frame.delayCentiseconds = kFrameDelay;
    frame.leaveInPlace = true;
    IndexedImage& img = frame.image;
    img.width = kPatchSize.width() * scale;
    img.height = kPatchSize.height() * scale;
    QList<bool> used(256, false);
    QList<int> changed;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const int a = before.at(at.x() + x, at.y() + y);
            const int b = after.at(at.x() + x, at.y() + y);
            // Unchanged pixels are marked −1, and only colours that actually change are recorded
            // as used.
            changed.append(a != b ? b : -1);
            if (a != b) used[b] = true;
        }
    }
    // The transparent index is the highest palette index that no changed pixel needs, so it cannot
    // hide a real colour.
    frame.transparentIndex = int(used.lastIndexOf(false));
    // Unchanged pixels become transparent. With leaveInPlace, the previous frame shows through
    // there.
    for (int c : changed) img.indices.append(std::uint8_t(c < 0 ? frame.transparentIndex : c));
    return frame;
}

void writeSplash(AssetSink& sink, int scale) {
    QImage card = background(scale);
    {
        QPainter p;
        beginSmooth(p, card);
        paintTitle(p);
    }
    paintLoadingText(card);

    QList<QImage> states;
    for (int bright = 0; bright < 3; ++bright) {
        // Each state is a separate RGB32 copy of the finished card, with only the dots differing
        // between states.
        QImage state = card.convertToFormat(QImage::Format_RGB32);
        paintDots(state, bright);
        states.append(state);
    }
    // One palette is built from all three states, so the patches' indices mean the same colours as
    // the first frame. The two dot colours are passed in as well.
    const QList<QRgb> palette = buildPalette(states, 256, {kBrightDot, kDarkDot});
    QList<IndexedImage> indexed;
    for (const QImage& state : states) indexed.append(mapToPalette(state, palette));

    GifAnimation gif;
    gif.width = kWidth * scale;
    gif.height = kHeight * scale;
    gif.palette = palette;
    gif.paletteSize = 256;
    gif.loopForever = true;
    // The first frame is the whole card with dot 0 bright. When the animation loops back, it
    // repaints everything and undoes the patches.
    GifFrame first;
    first.image = indexed[0];
    first.delayCentiseconds = kFrameDelay;
    first.leaveInPlace = true;
    gif.frames.append(first);
    // This frame moves the highlight from dot 0 to dot 1, and the next moves it from dot 1 to dot
    // 2. Each patch is the one that contains both dots involved.
    gif.frames.append(patch(indexed[0], indexed[1], kPatchAt[0], scale));
    gif.frames.append(patch(indexed[1], indexed[2], kPatchAt[1], scale));
    sink.write(scaledName(QStringLiteral("splash.gif"), scale), encodeGif(gif));
}

}  // namespace

void writeSplash(AssetSink& sink) {
    // Each scale gets its own GIF, with its own palette and frames.
    for (const int scale : kScales) writeSplash(sink, scale);
}
