// The about window's picture and its round close button.
#include <QPainterPath>

#include "AssetSink.h"
#include "Emblem.h"
#include "Fonts.h"
#include "GifEncoder.h"
#include "Paint.h"
#include "art/Artwork.h"

namespace {

// Logical size of the about picture; each scale multiplies it.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
// The close button's place; the picture is plain there.
constexpr QRect kCloseRect(264, 0, 54, 54);

const QString kSite = QStringLiteral("www.lanpo.example");
const QString kMail = QStringLiteral("service@lanpo.example");

void paintStreaks(QPainter& p) {
    // Light diagonal streaks of different widths, rising to the right.
    struct Streak {
        double x;
        double width;
        int alpha;
    };
    // Each streak is {x at the bottom edge, width, alpha}, and it leans 170 pixels to the right by
    // the top.
    const Streak streaks[] = {{-40, 34, 22}, {10, 6, 30},  {60, 60, 14}, {150, 10, 26},
                              {185, 40, 16}, {250, 4, 34}, {290, 24, 18}};
    p.save();
    QPainterPath allowed;
    allowed.addRect(QRectF(0, 0, kWidth, kHeight));
    QPainterPath corner;
    // The clip leaves out the close button's square, widened by 8 pixels to the left, 2 to the
    // right and 10 downward, so that no streak crosses the button.
    corner.addRect(QRectF(kCloseRect).adjusted(-8, 0, 2, 10));
    p.setClipPath(allowed.subtracted(corner));
    for (const Streak& s : streaks) {
        QPainterPath band;
        band.moveTo(s.x, kHeight);
        band.lineTo(s.x + s.width, kHeight);
        band.lineTo(s.x + s.width + 170, 0);
        band.lineTo(s.x + 170, 0);
        band.closeSubpath();
        // The gradient runs from bottom to top, fading each streak to a third of its alpha at the
        // top.
        QLinearGradient g(0, kHeight, 0, 0);
        g.setColorAt(0, QColor(0x7C, 0xC4, 0xFF, s.alpha));
        g.setColorAt(1, QColor(0x7C, 0xC4, 0xFF, s.alpha / 3));
        p.fillPath(band, g);
    }
    p.restore();
}

QImage background(int scale) {
    QImage image = newCanvas(kWidth, kHeight, Qt::black, scale);
    QPainter p;
    beginSmooth(p, image);
    // Covers the black canvas fill across the whole logical area, so every density gets the same
    // backdrop.
    p.fillRect(QRect(0, 0, kWidth, kHeight), QColor(0x10, 0x2C, 0x62));
    paintStreaks(p);

    const QRectF tile(126, 20, 68, 68);
    QPainterPath tileShape;
    tileShape.addRoundedRect(tile, 13, 13);
    // A transparent fill draws only the shadow; the tile is painted over it on the next line.
    fillWithShadow(p, tileShape, Qt::transparent, QColor(0, 0, 0, 140), QPointF(0, 3), 6);
    paintLogoTile(p, tile, TileStyle::Orange);

    const QPainterPath name = centredTextPath(QStringLiteral("澜珀音乐客户端"), Face::SansBold, 26,
                                              QRectF(0, 100, kWidth, 32), 2);
    // The name is filled with a white to light-blue gradient across its own bounds, over a dark
    // shadow.
    fillWithShadow(p, name,
                   verticalGradient(name.boundingRect(), Qt::white, QColor(0xBE, 0xE4, 0xFF)),
                   QColor(0, 0, 0, 150), QPointF(1, 2), 3);

    // The two contact lines share one left edge, centred as a block.
    const double left = 62;
    // Both lines start at the same x, 26 pixels apart.
    const QPainterPath site =
        textPath(QStringLiteral("官网：") + kSite, Face::Sans, 14, QPointF(left, 168));
    const QPainterPath mail =
        textPath(QStringLiteral("邮件：") + kMail, Face::Sans, 14, QPointF(left, 194));
    fillWithShadow(p, site, Qt::white, QColor(0, 0, 0, 150), QPointF(1, 1), 2);
    fillWithShadow(p, mail, Qt::white, QColor(0, 0, 0, 150), QPointF(1, 1), 2);
    p.end();
    return image;
}

// The round close button: a ring open at the top with an upright bar through the gap.
QImage closeButton(const QImage& about, bool hover) {
    // The button starts as a copy of the picture's pixels under kCloseRect, converted to the
    // density, so its surroundings match the picture beneath it.
    QImage image = about.copy(scaled(kCloseRect, scaleOf(about)));
    QPainter p;
    beginSmooth(p, image);
    // Centre of the 54 × 54 logical button.
    const QPointF centre(27, 27);
    QPainterPath backdrop;
    backdrop.addEllipse(centre, 20, 20);
    p.fillPath(backdrop, QColor(255, 255, 255, hover ? 34 : 18));

    QPainterPath mark;
    // The arc starts at 120 degrees and sweeps 300, ending at 60. This leaves a 60-degree gap
    // centred on the top for the bar.
    mark.arcMoveTo(QRectF(centre.x() - 13, centre.y() - 13, 26, 26), 120);
    mark.arcTo(QRectF(centre.x() - 13, centre.y() - 13, 26, 26), 120, 300);
    // The bar runs from 16 above the centre, beyond the ring of radius 13, down to 2 above the
    // centre.
    mark.moveTo(centre.x(), centre.y() - 16);
    mark.lineTo(centre.x(), centre.y() - 2);
    QPainterPathStroker stroker;
    stroker.setWidth(3.4);
    stroker.setCapStyle(Qt::RoundCap);
    // The stroke outline is filled rather than stroked so that fillWithShadow can shadow it;
    // simplified merges the ring and the bar into one outline.
    const QPainterPath ink = stroker.createStroke(mark).simplified();
    if (hover) {
        // The glow: the mark blurred in light blue, twice for strength.
        QImage glow =
            newCanvas(kCloseRect.width(), kCloseRect.height(), Qt::transparent, scaleOf(image));
        {
            QPainter g;
            beginSmooth(g, glow);
            QPainterPathStroker wide;
            wide.setWidth(7);
            wide.setCapStyle(Qt::RoundCap);
            g.fillPath(wide.createStroke(mark), QColor(0x6C, 0xD0, 0xFF));
        }
        blur(glow, 4);
        p.drawImage(0, 0, glow);
        // Drawing the blurred layer a second time over the first strengthens the glow.
        p.drawImage(0, 0, glow);
        // On hover the mark is filled flat over the glow, without the shadow used in the plain
        // state.
        p.fillPath(ink, QColor(0xE6, 0xF8, 0xFF));
    } else {
        fillWithShadow(p, ink, Qt::white, QColor(0, 0, 0, 120), QPointF(0, 1), 2);
    }
    return image;
}

}  // namespace

void writeAboutDialog(AssetSink& sink) {
    // Each density gets its own background, and both close buttons are cut from that same
    // background.
    for (const int scale : kScales) {
        const QImage about = background(scale);
        // Each picture is reduced to its own palette of 256 colours.
        sink.write(scaledName(QStringLiteral("about.gif"), scale), encodeQuantisedGif(about, 256));
        sink.write(scaledName(QStringLiteral("about-close.gif"), scale),
                   encodeQuantisedGif(closeButton(about, false), 256));
        sink.write(scaledName(QStringLiteral("about-close-hover.gif"), scale),
                   encodeQuantisedGif(closeButton(about, true), 256));
    }
}
