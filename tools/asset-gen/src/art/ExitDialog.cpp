// The exit confirmation: its background picture and the faces of its two buttons.
#include <QPainterPath>

#include "AssetSink.h"
#include "ButtonFace.h"
#include "Emblem.h"
#include "Fonts.h"
#include "JpegEncoder.h"
#include "Paint.h"
#include "Textures.h"
#include "art/Artwork.h"

namespace {

// The buttons' pictures are cut from this canvas at kOkAt and kCancelAt, so those places must lie
// inside it. Each button is 72 wide and up to 32 high, so 177 + 72 = 249 and 176 + 32 = 208 both
// fit.
constexpr int kWidth = 325;
constexpr int kHeight = 228;
constexpr int kStripRows = 37;  // rows 0 to 36; the light line is row 37

// Where the buttons lie on the dialog, so that their pictures continue its face.
constexpr QPoint kOkAt(71, 176);
// Both buttons share row 176. OK spans x 71 to 142 and Cancel spans x 177 to 248, which leaves a
// 34-pixel gap between them.
constexpr QPoint kCancelAt(177, 176);

QImage background(int scale) {
    QImage image = newCanvas(kWidth, kHeight, Qt::black, scale);
    QPainter p;
    beginSmooth(p, image);

    // The face starts at row 38, just under the light line, and its height of 228 − 38 = 190
    // reaches the last row, 227.
    const QRectF face(0, kStripRows + 1, kWidth, kHeight - kStripRows - 1);
    p.fillRect(face, verticalGradient(face, QColor(0x77, 0x4F, 0xA9), QColor(0x66, 0x56, 0xBC)));
    // A soft light behind the emblem.
    QRadialGradient halo(QPointF(162.5, 88), 90);
    // Outside the 90-pixel radius the gradient pads with its end colour. That colour has zero
    // alpha, so the halo fades to nothing before the fill rectangle ends.
    halo.setColorAt(0, QColor(255, 255, 255, 40));
    halo.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(0, kStripRows + 1, kWidth, 130), halo);

    const QRectF strip(0, 0, kWidth, kStripRows);
    p.fillRect(strip, verticalGradient(strip, QColor(0x5A, 0x74, 0xA8), QColor(0x1D, 0x4C, 0xAB)));
    QPainterPath stripShape;
    stripShape.addRect(strip);
    // The gloss goes on before the light line, so row 37 stays the plain light colour and is not
    // glossed.
    paintGloss(p, stripShape, 0.30, 0.5);
    p.fillRect(QRectF(0, kStripRows, kWidth, 1), QColor(0x9C, 0xC4, 0xF4));

    paintLogoTile(p, QRectF(9, 7, 23, 23), TileStyle::Orange, true);
    const QPainterPath heading =
        textPath(QStringLiteral("温馨提示："), Face::SansBold, 15, QPointF(40, 24), 1);
    fillWithShadow(p, heading, Qt::white, QColor(0, 10, 60, 150), QPointF(1, 1), 2);

    // The tile spans x 129 to 196, so its centre of 162.5 matches the halo's centre and half of
    // kWidth.
    const QRectF tile(129, 54, 67, 67);
    QPainterPath tileShape;
    tileShape.addRoundedRect(tile, 13, 13);
    // The fill is transparent, so only the shadow is left here. paintLogoTile then draws the tile
    // over it.
    fillWithShadow(p, tileShape, Qt::transparent, QColor(30, 0, 60, 120), QPointF(0, 3), 6);
    paintLogoTile(p, tile, TileStyle::Orange);

    const QPainterPath question = centredTextPath(QStringLiteral("您真的打算退出澜珀音乐客户端？"),
                                                  Face::Sans, 16, QRectF(0, 134, kWidth, 22));
    fillWithShadow(p, question, Qt::white, QColor(30, 0, 60, 150), QPointF(1, 1), 2);
    p.end();
    // Grain is added after the painter has ended, so it covers the text, tile and strip as well.
    addGrain(image, 1.5, 0x65786974ull);
    return image;
}

QImage button(const QImage& dialog, QPoint at, int height, const FaceColours& colours,
              const QString& words) {
    // The copy is the dialog's own pixels under the button, with the logical rectangle converted
    // to the dialog's scale. A height of 32 keeps one dialog row below the 31-row face, and a
    // height of 31 does not.
    QImage image = dialog.copy(scaled(QRect(at, QSize(72, height)), scaleOf(dialog)));
    QPainter p;
    beginSmooth(p, image);
    // The face is always 72 × 31 logical units from the copy's corner, whatever height was copied.
    paintButtonFace(p, QRectF(0, 0, 72, 31), colours, words, 15);
    return image;
}

}  // namespace

void writeExitDialog(AssetSink& sink) {
    const QString ok = QStringLiteral("确定");
    const QString cancel = QStringLiteral("取消");
    for (const int scale : kScales) {
        const auto name = [scale](const char* file) {
            return scaledName(QString::fromLatin1(file), scale);
        };
        // The four button pictures are cut from this same image, so it is drawn once per scale
        // before them.
        const QImage dialog = background(scale);
        sink.write(name("exit-dialog.jpg"), encodeJpeg(dialog));
        sink.write(name("exit-ok.jpg"),
                   encodeJpeg(button(dialog, kOkAt, 32, faces::kDarkBlue, ok)));
        sink.write(name("exit-ok-hover.jpg"),
                   encodeJpeg(button(dialog, kOkAt, 31, faces::kOrange, ok)));
        sink.write(name("exit-cancel.jpg"),
                   encodeJpeg(button(dialog, kCancelAt, 32, faces::kDarkBlue, cancel)));
        sink.write(name("exit-cancel-hover.jpg"),
                   encodeJpeg(button(dialog, kCancelAt, 31, faces::kOrange, cancel)));
    }
}
