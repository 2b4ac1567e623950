#include "Scale2x.h"

#include <algorithm>

QImage scale2x(const QImage& art) {
    const QImage source = art.convertToFormat(QImage::Format_ARGB32);
    const int w = source.width();
    const int h = source.height();
    const auto at = [&source, w, h](int x, int y) {
        return source.pixel(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1));
    };
    QImage out(2 * w, 2 * h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb p = at(x, y);
            const QRgb up = at(x, y - 1);
            const QRgb left = at(x - 1, y);
            const QRgb right = at(x + 1, y);
            const QRgb down = at(x, y + 1);
            // A corner takes its two neighbours' colour only where they meet as an edge:
            // with the opposite pair unequal, so that a straight edge or a line one pixel
            // wide keeps its corners.
            const bool edge = up != down && left != right;
            out.setPixel(2 * x, 2 * y, edge && left == up ? up : p);
            out.setPixel(2 * x + 1, 2 * y, edge && up == right ? right : p);
            out.setPixel(2 * x, 2 * y + 1, edge && left == down ? left : p);
            out.setPixel(2 * x + 1, 2 * y + 1, edge && right == down ? down : p);
        }
    }
    return out;
}
