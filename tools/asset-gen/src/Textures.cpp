#include "Textures.h"

#include <algorithm>
#include <cmath>

#include "Paint.h"
#include "Rng.h"

void addGrain(QImage& image, double amplitude, std::uint64_t seed) {
    Rng rng(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int d = int(std::lround(rng.symmetric(amplitude)));
            const QRgb p = row[x];
            const int a = qAlpha(p);
            if (a == 0) continue;
            auto ch = [&](int v) { return std::clamp(v + d * a / 255, 0, a); };
            row[x] = qRgba(ch(qRed(p)), ch(qGreen(p)), ch(qBlue(p)), a);
        }
    }
}

QImage carbonFibre(int width, int height, const QColor& left, const QColor& right) {
    // A 2/2 twill: tows of 4 pixels, each passing over two crossing tows and under two,
    // one step further on every row, which lines the raised tows up in diagonal stripes.
    constexpr int kTow = 4;
    // Fine fibre lines across a tow, and the light it catches along its length, highest
    // where it rides over the crossing tows.
    constexpr double kFibre[kTow] = {-0.6, 0.5, 1.0, 0.1};
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double t = width > 1 ? double(x) / (width - 1) : 0;
            const QColor base = mix(left, right, t);
            const int i = x / kTow, j = y / kTow;
            const int phase = ((i - j) % 4 + 4) % 4;
            const bool warpOnTop = phase < 2;
            const int across = warpOnTop ? x % kTow : y % kTow;
            // Position along the tow within its two-cell float, 0 to 1.
            const int cellAlong = warpOnTop ? 1 - phase : phase - 2;
            const double along =
                (cellAlong * kTow + (warpOnTop ? y % kTow : x % kTow) + 0.5) / (2.0 * kTow);
            const double bulge = std::sin(along * 3.14159265358979);
            const double level =
                (warpOnTop ? 5.0 : -3.0) + 4.0 * kFibre[across] + 6.0 * (bulge - 0.6);
            // Darker parts of the shading show less of the weave.
            const double scale = 0.45 + 0.55 * (base.red() / 53.0);
            auto ch = [&](int v) {
                return std::clamp(int(std::lround(v + level * scale)), 0, 255);
            };
            row[x] = qRgb(ch(base.red()), ch(base.green()), ch(base.blue()));
        }
    }
    return image;
}
