#include "Emblem.h"

#include <QTransform>
#include <cmath>
#include <numbers>

#include "Paint.h"

namespace {

constexpr double kPi = std::numbers::pi;

struct Stroke {
    double startDegrees;
    double spanDegrees;
    double startRadius;
    double endRadius;
    double width;
    bool bluntStart = false;  // full width at the start, tapering only at the end
};

// A tapered crescent around (50, 46) of a 100-unit box: the outer edge follows a slow
// spiral, the inner edge comes in by a width that swells in the middle and tapers to
// points at both ends.
QPainterPath crescent(const Stroke& s) {
    constexpr QPointF kCentre(50, 46);
    constexpr int kSteps = 120;
    QPolygonF outer, inner;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = double(i) / kSteps;
        const double angle = (s.startDegrees + s.spanDegrees * t) * kPi / 180.0;
        const double ro = s.startRadius + (s.endRadius - s.startRadius) * t;
        const double w = s.bluntStart ? s.width * std::pow(1.0 - t, 0.8)
                                      : s.width * std::pow(std::sin(kPi * t), 0.7);
        const QPointF dir(std::cos(angle), std::sin(angle));
        outer << kCentre + ro * dir;
        inner << kCentre + (ro - w) * dir;
    }
    QPolygonF outline = outer;
    for (qsizetype i = inner.size() - 1; i >= 0; --i) outline << inner[i];
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    return path;
}

QPainterPath unitSwirl(bool bold) {
    const double k = bold ? 1.35 : 1.0;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // The upper crescent, from the left over the top to the right.
    path.addPath(crescent({180, 205, 47, 31, 17 * k}));
    // The lower crescent, the same turned half round.
    path.addPath(crescent({0, 205, 47, 31, 17 * k}));
    // The inner spiral, growing out of a round dot at the centre.
    path.addPath(crescent({200, 290, 10, 23, 10 * k, true}));
    path.addEllipse(QPointF(50, 46), 7 * k, 7 * k);
    // The speech-bubble tail, grown out of the lower crescent.
    QPainterPath tail;
    tail.moveTo(34, 80);
    tail.quadTo(32, 90, 24, 98);
    tail.quadTo(42, 94, 52, 84);
    tail.closeSubpath();
    path.addPath(tail);
    return path.simplified();
}

}  // namespace

QPainterPath swirlPath(const QRectF& box, bool bold) {
    // The emblem leans a little to the right, as if turning.
    QTransform t;
    t.translate(box.left(), box.top());
    t.scale(box.width() / 100.0, box.height() / 100.0);
    t.translate(50, 50);
    t.rotate(-12);
    t.translate(-50, -50);
    return t.map(unitSwirl(bold));
}

void paintSwirl(QPainter& painter, const QRectF& box, SwirlInk ink, bool bold) {
    const QPainterPath swirl = swirlPath(box, bold);
    if (ink == SwirlInk::Blue) {
        QLinearGradient g(box.topLeft(), box.bottomRight());
        g.setColorAt(0.0, QColor(0x9C, 0xF4, 0xFF));
        g.setColorAt(0.35, QColor(0x2E, 0xC0, 0xF2));
        g.setColorAt(0.75, QColor(0x1E, 0x6C, 0xE0));
        g.setColorAt(1.0, QColor(0x1A, 0x3F, 0xB8));
        painter.fillPath(swirl, g);
        paintGloss(painter, swirl, 0.45, 0.45);
    } else {
        painter.fillPath(swirl,
                         verticalGradient(box, QColor(255, 255, 255), QColor(0xF2, 0xF2, 0xF2)));
    }
}

void paintLogoTile(QPainter& painter, const QRectF& rect, TileStyle style, bool bold) {
    const double radius = rect.width() * 0.2;
    QPainterPath tile;
    tile.addRoundedRect(rect, radius, radius);
    QColor top, bottom, edge;
    switch (style) {
        case TileStyle::Black:
            top = QColor(0x3A, 0x3A, 0x3A);
            bottom = QColor(0x05, 0x05, 0x05);
            edge = QColor(0, 0, 0);
            break;
        case TileStyle::White:
            top = QColor(255, 255, 255);
            bottom = QColor(0xE4, 0xEE, 0xF6);
            edge = QColor(0xB0, 0xC8, 0xDC);
            break;
        case TileStyle::Orange:
            top = QColor(0xFF, 0xB8, 0x3A);
            bottom = QColor(0xEE, 0x5E, 0x08);
            edge = QColor(0xB8, 0x44, 0x00);
            break;
    }
    painter.fillPath(tile, verticalGradient(rect, top, bottom));
    const double inset = rect.width() * 0.1;
    const QRectF emblemBox = rect.adjusted(inset, inset, -inset, -inset);
    paintSwirl(painter, emblemBox, style == TileStyle::Orange ? SwirlInk::White : SwirlInk::Blue,
               bold);
    paintGloss(painter, tile, style == TileStyle::White ? 0.35 : 0.28, 0.48);
    painter.save();
    const double pen = std::max(0.75, rect.width() / 48.0);
    painter.setPen(QPen(edge, pen));
    painter.setBrush(Qt::NoBrush);
    const double h = pen / 2;
    painter.drawRoundedRect(rect.adjusted(h, h, -h, -h), radius - h, radius - h);
    painter.restore();
}
