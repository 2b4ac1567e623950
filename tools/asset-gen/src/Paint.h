#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

// Drawing helpers the pictures share.

// A new premultiplied ARGB canvas filled with `fill`.
QImage newCanvas(int width, int height, QColor fill = Qt::transparent);

// A painter with antialiasing on, as every picture is drawn.
void beginSmooth(QPainter& painter, QImage& image);

// Three box-blur passes, close to a Gaussian of about `radius` pixels.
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
