#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

// The maker's swirl emblem and the rounded logo tiles that carry it.

// The swirl: two tilted crescent strokes around a small inner spiral, with a short
// pointed tail at the bottom like a speech bubble's. Fits `box`. `bold` thickens the
// strokes for small sizes, where thin strokes would vanish.
QPainterPath swirlPath(const QRectF& box, bool bold = false);

enum class SwirlInk {
    Blue,   // glossy, light cyan to royal blue
    White,  // white with a faint shade
};

void paintSwirl(QPainter& painter, const QRectF& box, SwirlInk ink, bool bold = false);

enum class TileStyle {
    Black,   // black tile, blue swirl: the program's icon
    White,   // white tile, blue swirl
    Orange,  // orange tile, white swirl
};

// A rounded square tile with the swirl, a soft gloss and a thin edge.
void paintLogoTile(QPainter& painter, const QRectF& rect, TileStyle style, bool bold = false);
