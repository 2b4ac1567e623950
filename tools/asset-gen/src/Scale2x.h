#pragma once

#include <QImage>

// Pixel art at twice the size without blur (the Scale2x rule, also known as EPX): every
// pixel becomes 2 × 2, and a sub-pixel takes the colour of the two neighbours on its side
// where those agree with each other and differ from the other two. Staircases of one-pixel
// steps become steps of one finer pixel; flat areas, straight edges and lone pixels are
// doubled as they are. Every output pixel is one of the input's, alpha included, so a
// picture of opaque and fully transparent pixels (a pointer's 1-bit mask) stays one.
// Beyond the edges a pixel's missing neighbours count as the pixel itself. The result is
// 32-bit ARGB.
QImage scale2x(const QImage& art);
