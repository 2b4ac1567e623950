#pragma once

#include <QImage>
#include <QList>
#include <QRgb>
#include <cstdint>

// A picture held as palette indices, as GIF stores it.
struct IndexedImage {
    int width = 0;
    int height = 0;
    QList<std::uint8_t> indices;  // row by row
    QList<QRgb> palette;          // opaque colours

    std::uint8_t at(int x, int y) const { return indices[y * width + x]; }
};

// A palette of at most `size` colours for the opaque pixels of `images` (median cut
// refined by a few k-means rounds). `fixed` colours are always in it, unchanged, so
// that colours other code checks come through exactly.
QList<QRgb> buildPalette(const QList<QImage>& images, int size, const QList<QRgb>& fixed = {});

// Maps every pixel of `image` to its nearest palette colour.
IndexedImage mapToPalette(const QImage& image, const QList<QRgb>& palette);

// The index of the palette colour nearest to `colour`.
int nearestIndex(const QList<QRgb>& palette, QRgb colour);
