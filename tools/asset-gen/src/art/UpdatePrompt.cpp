// The update prompt: the maker's banner on the carbon texture, the running version and
// the two button faces, plus the pictures of the two graphic buttons laid over them.
#include <QPainterPath>

#include "AssetSink.h"
#include "ButtonFace.h"
#include "Emblem.h"
#include "Fonts.h"
#include "GifEncoder.h"
#include "Paint.h"
#include "art/Artwork.h"

namespace {

// The face size in logical pixels, shared by the faces painted into the background and those in
// the button pictures.
constexpr QSize kFaceSize(76, 38);
// Where the faces lie in the background picture.
constexpr QPoint kCheckFaceAt(137, 226);
constexpr QPoint kCancelFaceAt(295, 226);
// The graphic buttons over them, and the face's place inside a button's picture.
constexpr QPoint kCheckButtonAt(126, 215);
constexpr QPoint kCancelButtonAt(285, 215);
// A button picture is 100 × 55 logical pixels, so from (126, 215) the check button covers x 126 to
// 226 and y 215 to 270 of the carbon.
constexpr QSize kButtonSize(100, 55);
// Inside a button picture the face spans x 12 to 88 and y 10 to 48.
constexpr QPoint kFaceInButton(12, 10);

// The same words go on the background's faces and on the button pictures.
const QString kCheck = QStringLiteral("检测更新");
const QString kCancel = QStringLiteral("取消检测");

// The swirl emblem in a silver-rimmed disc, wearing headphones.
void paintHeadphoneEmblem(QPainter& p, QPointF centre, double r) {
    // The headband arching over the disc.
    QPainterPath band;
    // The headband's circle has radius 1.18r, and its centre is 0.1r above the disc's centre.
    const QRectF arc(centre.x() - r * 1.18, centre.y() - r * 1.28, r * 2.36, r * 2.36);
    band.arcMoveTo(arc, 200);
    // Qt counts angles counter-clockwise from three o'clock, so a sweep of −220° from 200° runs
    // clockwise over the top to −20°. Both ends lie about 1.11r to the side and 0.3r below the
    // centre. With r = 42 that is near (±47, +13), inside the ear cups painted later, which hide
    // them.
    band.arcTo(arc, 200, -220);
    QPainterPathStroker stroker;
    stroker.setWidth(r * 0.16);
    stroker.setCapStyle(Qt::RoundCap);
    // The stroke becomes a filled path so that its gradient spans the band's own bounding box.
    const QPainterPath bandShape = stroker.createStroke(band);
    p.fillPath(bandShape, verticalGradient(bandShape.boundingRect(), QColor(0xE8, 0xE8, 0xE8),
                                           QColor(0x70, 0x70, 0x70)));

    QPainterPath discShape;
    discShape.addEllipse(centre, r, r);
    fillWithShadow(p, discShape,
                   verticalGradient(discShape.boundingRect(), QColor(0xF4, 0xF8, 0xFC),
                                    QColor(0xA8, 0xB4, 0xC0)),
                   QColor(0, 0, 0, 160), QPointF(0, 3), 6);
    QPainterPath inner;
    // The dark inner disc leaves a rim 0.12r wide of the silver gradient.
    inner.addEllipse(centre, r * 0.88, r * 0.88);
    p.fillPath(inner, verticalGradient(inner.boundingRect(), QColor(0x16, 0x1C, 0x26),
                                       QColor(0x02, 0x04, 0x08)));
    const double e = r * 0.74;
    paintSwirl(p, QRectF(centre.x() - e, centre.y() - e, 2 * e, 2 * e), SwirlInk::Blue);
    paintGloss(p, inner, 0.22, 0.45);

    // The ear cups on either side.
    for (int side : {-1, 1}) {
        // Each cup is 0.4r × 0.84r and centred 1.02r to the side. Its inner edge at 0.82r reaches
        // over the disc's rim, and the cup is painted on top of it.
        const QRectF cup(centre.x() + side * r * 1.02 - r * 0.2, centre.y() - r * 0.42, r * 0.4,
                         r * 0.84);
        QPainterPath cupShape;
        cupShape.addRoundedRect(cup, r * 0.16, r * 0.16);
        p.fillPath(cupShape,
                   verticalGradient(cup, QColor(0x50, 0x50, 0x50), QColor(0x10, 0x10, 0x10)));
        QPainterPath pad;
        pad.addRoundedRect(cup.adjusted(r * 0.08, r * 0.12, -r * 0.08, -r * 0.12), r * 0.08,
                           r * 0.08);
        // The pad's gradient is laid over the whole cup, so the pad shows only the part of the
        // ramp between its own top and bottom.
        p.fillPath(pad, verticalGradient(cup, QColor(0x4C, 0xC8, 0xFF), QColor(0x12, 0x5C, 0xD8)));
        paintGloss(p, cupShape, 0.35, 0.45);
    }
}

void paintBanner(QPainter& p) {
    // A dark glassy band carries the banner across the picture.
    const QRectF band(0, 34, 520, 118);
    p.fillRect(band, verticalGradient(band, QColor(255, 255, 255, 26), QColor(0, 0, 0, 90)));
    // One-pixel lines mark the band's top row and bottom row.
    p.fillRect(QRectF(0, 34, 520, 1), QColor(255, 255, 255, 60));
    p.fillRect(QRectF(0, 151, 520, 1), QColor(0x3C, 0xA8, 0xFF, 120));

    // The emblem's centre y of 93 is the middle of the band's rows 34 to 151.
    paintHeadphoneEmblem(p, QPointF(112, 93), 42);

    const QPainterPath site =
        textPath(QStringLiteral("LANPO.EXAMPLE"), Face::SansBold, 34, QPointF(184, 92), 1);
    fillWithShadow(
        p, site,
        verticalGradient(site.boundingRect(), QColor(0xFF, 0xFF, 0xFF), QColor(0xA8, 0xB8, 0xC8)),
        QColor(0, 0, 0, 200), QPointF(1, 2), 3);
    const QPainterPath maker =
        textPath(QStringLiteral("澜珀网"), Face::SansBold, 24, QPointF(186, 128), 6);
    fillWithShadow(
        p, maker,
        verticalGradient(maker.boundingRect(), QColor(0xFF, 0xC0, 0x50), QColor(0xF0, 0x70, 0x10)),
        QColor(0, 0, 0, 200), QPointF(1, 2), 3);
    const QPainterPath slogan =
        textPath(QStringLiteral("高音质在线试听音乐盒"), Face::Sans, 13, QPointF(300, 126), 1);
    p.fillPath(slogan, QColor(0xC8, 0xD4, 0xE0));
}

// The layers are painted in order: carbon, banner, version line, then both faces. The button
// pictures repeat the faces over plain carbon.
QImage background(int scale) {
    QImage image = carbonBackground(scale);
    QPainter p;
    beginSmooth(p, image);
    paintBanner(p);
    const QPainterPath version = centredTextPath(QStringLiteral("当前版本:LP V2.0 Mini"),
                                                 Face::SansBold, 18, QRectF(0, 178, 520, 24), 1);
    fillWithShadow(p, version, QColor(0xFF, 0x2E, 0x2E), QColor(0, 0, 0, 220), QPointF(1, 1), 2);
    paintButtonFace(p, QRectF(kCheckFaceAt, kFaceSize), faces::kBlue, kCheck, 14);
    paintButtonFace(p, QRectF(kCancelFaceAt, kFaceSize), faces::kBlue, kCancel, 14);
    return image;
}

// A graphic button's picture: the plain carbon under the button with its own face.
QImage button(const QImage& carbon, QPoint at, const FaceColours& colours, const QString& words) {
    // The picture is cut from the plain carbon, not from the painted background, so it carries
    // only its own face. The rectangle is taken at the carbon's density.
    QImage image = carbon.copy(scaled(QRect(at, kButtonSize), scaleOf(carbon)));
    QPainter p;
    beginSmooth(p, image);
    paintButtonFace(p, QRectF(kFaceInButton, kFaceSize), colours, words, 14);
    return image;
}

}  // namespace

void writeUpdatePrompt(AssetSink& sink) {
    for (const int scale : kScales) {
        const auto write = [&sink, scale](const char* file, const QImage& picture) {
            sink.write(scaledName(QString::fromLatin1(file), scale),
                       encodeQuantisedGif(picture, 256));
        };
        // The carbon is drawn once per density and shared by the four button pictures.
        const QImage carbon = carbonBackground(scale);
        write("update-prompt.gif", background(scale));
        write("prompt-check.gif", button(carbon, kCheckButtonAt, faces::kBlue, kCheck));
        // Hover pictures differ from the plain ones only in their face colours.
        write("prompt-check-hover.gif", button(carbon, kCheckButtonAt, faces::kBrightBlue, kCheck));
        write("prompt-cancel.gif", button(carbon, kCancelButtonAt, faces::kBlue, kCancel));
        write("prompt-cancel-hover.gif",
              button(carbon, kCancelButtonAt, faces::kBrightBlue, kCancel));
    }
}
