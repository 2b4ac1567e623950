#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QString>

// The typefaces of the painted words, all from fonts-noto-cjk.
enum class Face { Sans, SansBold };

// Loads the font files; false if one is missing.
bool loadFonts();

// The outline of `text` with its baseline starting at `origin`, at `pixelSize` pixels.
// Words are painted as outlines, not through the glyph rasteriser, so that hinting and
// the machine's font settings have no say in the pixels.
QPainterPath textPath(const QString& text, Face face, double pixelSize, QPointF origin = {},
                      double letterSpacing = 0);

// The outline of `text` moved so that its ink is centred in `box`.
QPainterPath centredTextPath(const QString& text, Face face, double pixelSize, const QRectF& box,
                             double letterSpacing = 0);
