// The 16 × 16 icons of the two skinned tray menus, stored as one 64 × 64 sheet with a
// 1-bit mask of the same layout.
#include <QPainterPath>
#include <functional>

#include "AssetSink.h"
#include "BmpEncoder.h"
#include "Emblem.h"
#include "Fonts.h"
#include "Paint.h"
#include "art/Artwork.h"

namespace {

constexpr int kIcon = 16;
constexpr int kSheet = 64;

// With the default inset of 0.5, the square runs from 0.5 to 15.5. A 1-wide pen centred on that
// edge then covers exactly pixel rows and columns 0 and 15.
QPainterPath roundedSquare(double inset = 0.5, double radius = 3) {
    QPainterPath p;
    p.addRoundedRect(QRectF(inset, inset, kIcon - 2 * inset, kIcon - 2 * inset), radius, radius);
    return p;
}

// The tile is filled, then glossed, then stroked, so the edge is drawn over the gloss.
void glossyTile(QPainter& p, const QColor& top, const QColor& bottom, const QColor& edge,
                double radius = 3) {
    const QPainterPath tile = roundedSquare(0.5, radius);
    p.fillPath(tile, verticalGradient(tile.boundingRect(), top, bottom));
    paintGloss(p, tile, 0.35, 0.5);
    p.strokePath(tile, QPen(edge, 1));
}

QPainterPath disc(QPointF centre, double r) {
    QPainterPath p;
    p.addEllipse(centre, r, r);
    return p;
}

// 0: blue square with a white ring-and-stem mark.
void ringAndStem(QPainter& p) {
    glossyTile(p, QColor(0x5C, 0xB8, 0xF4), QColor(0x13, 0x66, 0xC4), QColor(0x0E, 0x4E, 0x9A));
    p.setPen(QPen(Qt::white, 1.7, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The stem starts at (6.8, 8.8), which is about 3.26 from the ring's centre, just past its 3.1
    // radius. The stem therefore joins the ring's lower-left edge.
    p.drawEllipse(QPointF(9.2, 6.6), 3.1, 3.1);
    QPainterPath stem;
    stem.moveTo(6.8, 8.8);
    stem.quadTo(5.2, 10.6, 4.8, 13.0);
    p.drawPath(stem);
    p.setPen(Qt::NoPen);
}

// 1: the program's own emblem, black square with the blue swirl.
void programEmblem(QPainter& p) {
    // The emblem is drawn at device size, for example 32 pixels at scale 2. Its pixel ratio is set
    // so that drawImage at (0, 0) covers the 16 logical units and not 32.
    const int scale = qRound(p.device()->devicePixelRatio());
    QImage emblem = programIconImage(kIcon * scale);
    emblem.setDevicePixelRatio(scale);
    p.drawImage(0, 0, emblem);
}

// 2: green and white disc with a yellow play triangle.
void playDisc(QPainter& p) {
    const QPainterPath outer = disc({8, 8}, 7.5);
    p.fillPath(outer, verticalGradient(outer.boundingRect(), QColor(0x7E, 0xD9, 0x4A),
                                       QColor(0x23, 0x8A, 0x1C)));
    // The inner radius of 5.3 against the outer 7.5 leaves a green band 2.2 units wide.
    const QPainterPath inner = disc({8, 8}, 5.3);
    p.fillPath(inner, verticalGradient(inner.boundingRect(), Qt::white, QColor(0xE4, 0xF4, 0xDC)));
    QPainterPath play;
    // The triangle is symmetric about y = 8: 4.9 and 11.1 both lie 3.1 away, and the tip is at
    // (11.4, 8).
    play.moveTo(6.3, 4.9);
    play.lineTo(11.4, 8);
    play.lineTo(6.3, 11.1);
    play.closeSubpath();
    p.fillPath(play, verticalGradient(play.boundingRect(), QColor(0xFF, 0xE0, 0x3C),
                                      QColor(0xF2, 0xA6, 0x00)));
    p.strokePath(play,
                 QPen(QColor(0xC8, 0x7A, 0x00), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// 3: blue rounded square with a black music note on white.
void musicNote(QPainter& p) {
    glossyTile(p, QColor(0x4F, 0xA8, 0xF0), QColor(0x17, 0x5C, 0xC0), QColor(0x0F, 0x48, 0x96));
    QPainterPath card;
    card.addRoundedRect(QRectF(3, 3, 10, 10), 1.5, 1.5);
    p.fillPath(card, Qt::white);
    p.setBrush(QColor(0x10, 0x10, 0x10));
    p.drawEllipse(QPointF(6.9, 10.6), 1.9, 1.5);
    // The stem runs down to y 10.6, which is the note head's centre, so the two overlap. The flag
    // starts at the stem's top.
    p.fillRect(QRectF(8.0, 4.6, 1.1, 6.0), QColor(0x10, 0x10, 0x10));
    QPainterPath flag;
    flag.moveTo(8.0, 4.4);
    flag.quadTo(11.8, 5.2, 11.0, 8.2);
    flag.quadTo(10.6, 6.6, 9.0, 6.4);
    flag.closeSubpath();
    p.fillPath(flag, QColor(0x10, 0x10, 0x10));
}

// 4: red and black eye-shaped mark.
void eyeMark(QPainter& p) {
    QPainterPath eye;
    eye.moveTo(0.6, 8.4);
    // A cubic's apex lies three quarters of the way to its control points. The top apex is
    // therefore 8.4 − 0.75 × 5.8 = 4.05 and the bottom apex is 8.4 + 0.75 × 5.6 = 12.6. The
    // 4-radius white disc, spanning 4.4 to 12.4, stays inside.
    eye.cubicTo(3.6, 2.6, 12.4, 2.6, 15.4, 8.4);
    eye.cubicTo(12.4, 14.0, 3.6, 14.0, 0.6, 8.4);
    eye.closeSubpath();
    p.fillPath(eye, verticalGradient(eye.boundingRect(), QColor(0xFF, 0x4A, 0x3C),
                                     QColor(0xC4, 0x10, 0x12)));
    const QPainterPath white = disc({8, 8.4}, 4.0);
    p.fillPath(white, Qt::white);
    p.fillPath(disc({8, 8.4}, 3.0), QColor(0x14, 0x14, 0x14));
    // This highlight sits up and to the right inside the pupil, whose radius is 3.
    p.fillPath(disc({9.1, 7.3}, 0.9), Qt::white);
    p.strokePath(eye, QPen(QColor(0x8A, 0x06, 0x08), 0.8));
}

// 5: brown round button with a light cross.
void crossButton(QPainter& p) {
    const QPainterPath button = disc({8, 8}, 7.4);
    p.fillPath(button, verticalGradient(button.boundingRect(), QColor(0xC9, 0x84, 0x4E),
                                        QColor(0x6A, 0x33, 0x12)));
    // The gloss is applied before the outline and the cross, so neither of them is glossed.
    paintGloss(p, button, 0.4, 0.5);
    p.strokePath(button, QPen(QColor(0x55, 0x28, 0x0C), 0.9));
    p.setPen(QPen(QColor(0xFF, 0xF0, 0xDC), 2.0, Qt::SolidLine, Qt::RoundCap));
    // Both strokes end 2.7 units from the centre (8, 8) on each axis, so the cross is symmetric.
    p.drawLine(QPointF(5.3, 5.3), QPointF(10.7, 10.7));
    p.drawLine(QPointF(10.7, 5.3), QPointF(5.3, 10.7));
    p.setPen(Qt::NoPen);
}

// 6: orange diamond with a white curved arrow.
void diamondArrow(QPainter& p) {
    QPainterPath diamond;
    diamond.moveTo(8, 0.3);
    diamond.lineTo(15.7, 8);
    diamond.lineTo(8, 15.7);
    diamond.lineTo(0.3, 8);
    diamond.closeSubpath();
    p.fillPath(diamond, verticalGradient(diamond.boundingRect(), QColor(0xFF, 0xB3, 0x3A),
                                         QColor(0xE8, 0x5C, 0x06)));
    p.strokePath(diamond, QPen(QColor(0xB0, 0x42, 0x00), 0.9));
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath curve;
    curve.moveTo(5.0, 10.0);
    // The curve ends at (10, 6.2) with flat caps. The separately filled head triangle covers that
    // end.
    curve.cubicTo(4.6, 6.4, 7.4, 5.0, 10.0, 6.2);
    p.drawPath(curve);
    p.setPen(Qt::NoPen);
    QPainterPath head;
    head.moveTo(12.0, 7.2);
    head.lineTo(8.6, 8.8);
    head.lineTo(9.4, 4.4);
    head.closeSubpath();
    p.fillPath(head, Qt::white);
}

// 7 and 11: a browser-style letter e with a swoosh round it.
void browserE(QPainter& p, const QColor& light, const QColor& dark) {
    const QPainterPath e =
        centredTextPath(QStringLiteral("e"), Face::SansBold, 17, QRectF(0, 0, 16, 15.4));
    p.fillPath(e, verticalGradient(e.boundingRect(), light, dark));
    p.save();
    // Translating to the centre and rotating by −28° tilts the swoosh so that its top runs up to
    // the right. The save and restore around this drop the transform again.
    p.translate(8, 8);
    p.rotate(-28);
    QPainterPath ring;
    ring.addEllipse(QPointF(0, 0), 7.6, 3.2);
    QPainterPath inner;
    inner.addEllipse(QPointF(0, 0), 6.3, 2.1);
    // Subtracting the smaller ellipse, 6.3 × 2.1, from 7.6 × 3.2 leaves a thin oval band.
    ring = ring.subtracted(inner);
    QPainterPath cut;
    // In the tilted frame this rectangle removes part of the band's upper half, which leaves the
    // swoosh broken there.
    cut.addRect(QRectF(-3.0, -4, 6.5, 4.2));
    p.fillPath(ring.subtracted(cut), mix(light, QColor(0xFF, 0xC4, 0x20), 0.75));
    p.restore();
}

// 8: blue rounded square with a white speech bubble.
void speechBubble(QPainter& p) {
    glossyTile(p, QColor(0x52, 0xB0, 0xF4), QColor(0x17, 0x62, 0xC6), QColor(0x0F, 0x4A, 0x98));
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(3, 3.5, 10, 7), 2.5, 2.5);
    QPainterPath tail;
    tail.moveTo(5.2, 9.5);
    tail.lineTo(4.4, 13.0);
    tail.lineTo(8.4, 10.0);
    tail.closeSubpath();
    // The union makes the bubble and tail one outline, filled once.
    p.fillPath(bubble.united(tail), Qt::white);
}

// 9: grey disc with an orange centre.
void greyDisc(QPainter& p) {
    const QPainterPath outer = disc({8, 8}, 7.4);
    p.fillPath(outer, verticalGradient(outer.boundingRect(), QColor(0xD8, 0xD8, 0xD8),
                                       QColor(0x80, 0x80, 0x80)));
    p.strokePath(outer, QPen(QColor(0x60, 0x60, 0x60), 0.9));
    const QPainterPath inner = disc({8, 8}, 3.3);
    p.fillPath(inner, verticalGradient(inner.boundingRect(), QColor(0xFF, 0xB8, 0x40),
                                       QColor(0xE8, 0x60, 0x00)));
    p.strokePath(inner, QPen(QColor(0xA0, 0x48, 0x00), 0.7));
    // The gloss is applied last, so it lies over both the grey disc and the orange centre.
    paintGloss(p, outer, 0.45, 0.45);
}

// 10: pink square with a white swirl.
void pinkSwirl(QPainter& p) {
    glossyTile(p, QColor(0xFF, 0x9E, 0xCC), QColor(0xE8, 0x4A, 0x96), QColor(0xB8, 0x2C, 0x70));
    paintSwirl(p, QRectF(0.6, 0.8, 14.8, 14.8), SwirlInk::White, true);
}

// 12: orange-red globe.
void globe(QPainter& p) {
    const QPainterPath ball = disc({8, 8}, 7.3);
    // The light centre sits up and to the left of the ball's centre (8, 8), which gives an
    // off-centre highlight.
    QRadialGradient g(QPointF(6, 5), 9);
    g.setColorAt(0, QColor(0xFF, 0xB0, 0x60));
    g.setColorAt(1, QColor(0xD8, 0x30, 0x10));
    p.fillPath(ball, g);
    p.save();
    // The clip keeps the grid lines inside the ball. The restore drops the clip before the outline
    // is stroked over the whole edge.
    p.setClipPath(ball);
    p.setPen(QPen(QColor(255, 240, 220, 190), 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 8), 3.2, 7.3);
    p.drawLine(QPointF(0, 8), QPointF(16, 8));
    QPainterPath north, south;
    north.moveTo(1.8, 4.4);
    north.quadTo(8, 6.0, 14.2, 4.4);
    south.moveTo(1.8, 11.6);
    south.quadTo(8, 10.0, 14.2, 11.6);
    p.drawPath(north);
    p.drawPath(south);
    p.restore();
    p.strokePath(ball, QPen(QColor(0xA0, 0x20, 0x08), 0.9));
}

// 13: dark red square with a white downward arrow.
void downloadArrow(QPainter& p) {
    glossyTile(p, QColor(0xD0, 0x2A, 0x22), QColor(0x80, 0x08, 0x08), QColor(0x5C, 0x04, 0x04));
    QPainterPath arrow;
    // The shaft spans x 6.4 to 9.6 and the head spans x 3.6 to 12.4, both centred on 8, with the
    // tip at y 12.6.
    arrow.moveTo(6.4, 2.8);
    arrow.lineTo(9.6, 2.8);
    arrow.lineTo(9.6, 7.6);
    arrow.lineTo(12.4, 7.6);
    arrow.lineTo(8, 12.6);
    arrow.lineTo(3.6, 7.6);
    arrow.lineTo(6.4, 7.6);
    arrow.closeSubpath();
    p.fillPath(arrow, Qt::white);
}

const QList<std::function<void(QPainter&)>>& painters() {
    // A position in this list is an icon's index on the sheet. It has 14 entries, so sheet counts
    // above 14 would index past its end.
    static const QList<std::function<void(QPainter&)>> list{
        ringAndStem,
        programEmblem,
        playDisc,
        musicNote,
        eyeMark,
        crossButton,
        diamondArrow,
        [](QPainter& p) { browserE(p, QColor(0x4C, 0xB4, 0xFF), QColor(0x0C, 0x4C, 0xC0)); },
        speechBubble,
        greyDisc,
        pinkSwirl,
        [](QPainter& p) { browserE(p, QColor(0xC0, 0x7C, 0xFF), QColor(0x60, 0x1C, 0xB8)); },
        globe,
        downloadArrow,
    };
    return list;
}

QImage icon(int index, int scale) {
    QImage image = newCanvas(kIcon, kIcon, Qt::transparent, scale);
    QPainter p;
    beginSmooth(p, image);
    painters()[index](p);
    p.end();
    // Format_ARGB32 is non-premultiplied, so the pixels that sheet copies hold straight colour
    // with a separate alpha.
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The sheet: icon i at column i mod 4, row i div 4; unused places and transparent
// pixels are white with no alpha.
QImage sheet(int count, int scale) {
    const int cell = kIcon * scale;
    QImage image(kSheet * scale, kSheet * scale, QImage::Format_ARGB32);
    image.fill(qRgba(255, 255, 255, 0));
    for (int i = 0; i < count; ++i) {
        const QImage one = icon(i, scale);
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < cell; ++x) {
                const QRgb px = one.pixel(x, y);
                // Only pixels with some alpha are copied, so clear icon pixels keep the sheet's
                // white-with-zero-alpha value. For example, icon 13 at scale 2 goes to column 1,
                // row 3, which is offset (32, 96).
                if (qAlpha(px) > 0) image.setPixel((i % 4) * cell + x, (i / 4) * cell + y, px);
            }
        }
    }
    return image;
}

}  // namespace

void writeMenuIcons(AssetSink& sink) {
    for (const int scale : kScales) {
        const auto name = [scale](const char* file) {
            return scaledName(QString::fromLatin1(file), scale);
        };
        // The main sheet uses icons 0 to 12. The updater sheet adds the download arrow as icon 13.
        // Each mask comes from the same image as its colour BMP, so the two line up.
        const QImage main = sheet(13, scale);
        sink.write(name("menu-icons-main.bmp"), encodeBmp32(main));
        sink.write(name("menu-icons-main-mask.bmp"), encodeBmpMask(main));
        const QImage updater = sheet(14, scale);
        sink.write(name("menu-icons-updater.bmp"), encodeBmp32(updater));
        sink.write(name("menu-icons-updater-mask.bmp"), encodeBmpMask(updater));
    }
}
