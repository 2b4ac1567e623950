#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QString>

// Drawing helpers the pictures share.

// The densities every picture is drawn at: 1 for ordinary screens and 2 for high-density
// ones. A picture drawn at 2 is the same design with twice the detail, in a file with Qt's
// "@2x" mark beside the ordinary one ("title-bar.jpg", "title-bar@2x.jpg").
inline constexpr int kScales[] = {1, 2};
QString scaledName(const QString& name, int scale);
QRect scaled(const QRect& rect, int scale);

// A new premultiplied ARGB canvas of `width` × `height` logical pixels filled with `fill`.
// At `scale` 2 it holds twice as many pixels each way and a painter on it draws in the
// logical pixels (Qt's device pixel ratio), so one drawing serves every density.
QImage newCanvas(int width, int height, QColor fill = Qt::transparent, int scale = 1);
int scaleOf(const QImage& image);

// A painter with antialiasing on, as every picture is drawn.
void beginSmooth(QPainter& painter, QImage& image);

// Three box-blur passes, close to a Gaussian of about `radius` logical pixels.
void blur(QImage& image, int radius);

// Fills `shape` with `fill` over a soft shadow or glow of `shadowColour`, moved by
// `offset` and blurred by `radius`.
void fillWithShadow(QPainter& painter, const QPainterPath& shape, const QBrush& fill,
                    const QColor& shadowColour, QPointF offset, int radius);

// A vertical gradient from `top` to `bottom` across `rect`.
QLinearGradient verticalGradient(const QRectF& rect, const QColor& top, const QColor& bottom);

// The glassy highlight of a glossy face: a white sheen over the upper part of `shape`.
void paintGloss(QPainter& painter, const QPainterPath& shape, double strength = 0.55,
                double coverage = 0.5);

// Mixes two colours, `t` = 0 gives `a`.
QColor mix(const QColor& a, const QColor& b, double t);
