/*
 * Drawing helpers that work in logical pixels on canvases whose device pixel ratio records the
 * density. newCanvas sets that ratio, scaleOf reads it back, and blur and fillWithShadow size
 * their radius and layers from it. fillWithShadow paints the moved shape on a transparent layer
 * the size of the painter's device, blurs it with three box passes each way, draws it without the
 * transform, and then fills the shape over it. scaledName and scaled give the file name and the
 * rectangle for a density.
 */
#include "Paint.h"

#include <QList>
#include <algorithm>

QString scaledName(const QString& name, int scale) {
    if (scale == 1) return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    return name.left(dot) + QStringLiteral("@%1x").arg(scale) + name.mid(dot);
}

QRect scaled(const QRect& rect, int scale) {
    return QRect(rect.topLeft() * scale, rect.size() * scale);
}

QImage newCanvas(int width, int height, QColor fill, int scale) {
    // The backing image holds `scale` times as many pixels each way; the ratio makes painters draw
    // in logical units.
    QImage image(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(fill);
    return image;
}

int scaleOf(const QImage& image) { return qRound(image.devicePixelRatio()); }

void beginSmooth(QPainter& painter, QImage& image) {
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
}

namespace {

// One horizontal box-blur pass over premultiplied pixels, in integer arithmetic.
void blurRows(QImage& image, int radius) {
    const int w = image.width();
    // A running window sum: each output is the rounded mean of 2r + 1 pixels. With radius 1,
    // values 30, 60 and 90 sum to 180, and (180 + 1) / 3 gives 60.
    const int window = 2 * radius + 1;
    // The row is copied first because the window still reads pixels that the loop has already
    // overwritten in place.
    QList<QRgb> line(w);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::copy(row, row + w, line.begin());
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](int x, int sign) {
            // Positions beyond the row repeat the edge pixel.
            const QRgb p = line[std::clamp(x, 0, w - 1)];
            sum[0] += sign * qAlpha(p);
            sum[1] += sign * qRed(p);
            sum[2] += sign * qGreen(p);
            sum[3] += sign * qBlue(p);
        };
        for (int x = -radius; x <= radius; ++x) add(x, 1);
        for (int x = 0; x < w; ++x) {
            row[x] = qRgba((sum[1] + window / 2) / window, (sum[2] + window / 2) / window,
                           (sum[3] + window / 2) / window, (sum[0] + window / 2) / window);
            // The window slides one step: the leftmost pixel leaves and the next one on the right
            // enters.
            add(x - radius, -1);
            add(x + radius + 1, 1);
        }
    }
}

// Swaps rows and columns so that the horizontal pass can blur the columns too.
QImage transposed(const QImage& image) {
    QImage out(image.height(), image.width(), image.format());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            reinterpret_cast<QRgb*>(out.scanLine(x))[y] = row[x];
    }
    return out;
}

}  // namespace

void blur(QImage& image, int radius) {
    // The radius is given in logical pixels, so at scale 2 it doubles.
    radius *= scaleOf(image);
    if (radius <= 0) return;
    // Each pass has radius r / 2, so radius 6 uses three passes of radius 3 (window 7); a radius
    // of 1 still gets passes of radius 1.
    const int pass = std::max(1, radius / 2);
    for (int i = 0; i < 3; ++i) blurRows(image, pass);
    QImage t = transposed(image);
    for (int i = 0; i < 3; ++i) blurRows(t, pass);
    // transposed returns an image with ratio 1, so the ratio is saved and set back.
    const qreal ratio = image.devicePixelRatio();
    image = transposed(t);
    image.setDevicePixelRatio(ratio);
}

void fillWithShadow(QPainter& painter, const QPainterPath& shape, const QBrush& fill,
                    const QColor& shadowColour, QPointF offset, int radius) {
    QPaintDevice* device = painter.device();
    // Dividing by the scale and letting newCanvas multiply again gives a layer of the device's
    // physical size at the same ratio.
    const int scale = qRound(device->devicePixelRatio());
    QImage layer =
        newCanvas(device->width() / scale, device->height() / scale, Qt::transparent, scale);
    {
        QPainter p;
        beginSmooth(p, layer);
        // The layer takes the painter's transform so that the shadow lines up with the shape.
        p.setTransform(painter.transform());
        p.fillPath(shape.translated(offset), shadowColour);
    }
    blur(layer, radius);
    painter.save();
    // The layer already has the transform baked into its pixels, so it is drawn at the origin
    // without it.
    painter.resetTransform();
    painter.drawImage(0, 0, layer);
    painter.restore();
    // The shape is filled last so that it covers its own shadow.
    painter.fillPath(shape, fill);
}

QLinearGradient verticalGradient(const QRectF& rect, const QColor& top, const QColor& bottom) {
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

void paintGloss(QPainter& painter, const QPainterPath& shape, double strength, double coverage) {
    const QRectF r = shape.boundingRect();
    painter.save();
    painter.setClipPath(shape, Qt::IntersectClip);
    QPainterPath sheen;
    const double h = r.height() * coverage;
    // The sheen reaches one pixel beyond the left, top and right of the bounds; the clip trims it
    // to the shape.
    sheen.addRoundedRect(QRectF(r.left() - 1, r.top() - 1, r.width() + 2, h + 1), h * 0.3, h * 0.3);
    QLinearGradient g(r.topLeft(), QPointF(r.left(), r.top() + h));
    g.setColorAt(0, QColor(255, 255, 255, int(255 * strength)));
    // The sheen fades to a quarter of its strength at the bottom of its band.
    g.setColorAt(1, QColor(255, 255, 255, int(255 * strength * 0.25)));
    painter.fillPath(sheen, g);
    painter.restore();
}

QColor mix(const QColor& a, const QColor& b, double t) {
    // Linear per channel in floating point: t = 0.5 between black and white gives grey at 0.5 of
    // full.
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}
