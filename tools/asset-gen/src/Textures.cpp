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

namespace {

// The light a tow's fine fibre lines catch across it, at `across` logical pixels from its
// edge: the four measured levels, and between them (finer densities) a straight blend.
double fibreLevel(double across) {
    constexpr int kSamples = 4;
    constexpr double kFibre[kSamples] = {-0.6, 0.5, 1.0, 0.1};
    const double at = std::clamp(across, 0.0, double(kSamples - 1));
    const int below = int(at);
    const int above = std::min(below + 1, kSamples - 1);
    return kFibre[below] + (kFibre[above] - kFibre[below]) * (at - below);
}

}  // namespace

QImage carbonFibre(int width, int height, const QColor& left, const QColor& right, int scale) {
    // A 2/2 twill: tows of 4 pixels, each passing over two crossing tows and under two,
    // one step further on every row, which lines the raised tows up in diagonal stripes.
    const int tow = 4 * scale;
    QImage image(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    const int pixelsWide = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < pixelsWide; ++x) {
            const double t = pixelsWide > 1 ? double(x) / (pixelsWide - 1) : 0;
            const QColor base = mix(left, right, t);
            const int i = x / tow, j = y / tow;
            const int phase = ((i - j) % 4 + 4) % 4;
            const bool warpOnTop = phase < 2;
            const int across = warpOnTop ? x % tow : y % tow;
            // Position along the tow within its two-cell float, 0 to 1.
            const int cellAlong = warpOnTop ? 1 - phase : phase - 2;
            const double along =
                (cellAlong * tow + (warpOnTop ? y % tow : x % tow) + 0.5) / (2.0 * tow);
            const double bulge = std::sin(along * 3.14159265358979);
            // The fibre level of the pixel's centre, measured from the centres of the
            // four 1× pixels across a tow.
            const double fibre = fibreLevel((across + 0.5) / scale - 0.5);
            const double level = (warpOnTop ? 5.0 : -3.0) + 4.0 * fibre + 6.0 * (bulge - 0.6);
            // Darker parts of the shading show less of the weave.
            const double shade = 0.45 + 0.55 * (base.red() / 53.0);
            auto ch = [&](int v) {
                return std::clamp(int(std::lround(v + level * shade)), 0, 255);
            };
            row[x] = qRgb(ch(base.red()), ch(base.green()), ch(base.blue()));
        }
    }
    return image;
}
