// The exit chime: two bell-like notes, "ding" then a lower, longer "dong".
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "AssetSink.h"
#include "WavEncoder.h"
#include "art/Artwork.h"

namespace {

constexpr int kRate = 22050;
constexpr int kSamples = 12351;  // 0.56 s
constexpr int kPeak = 8104;      // about a quarter of full scale

constexpr double kPi = std::numbers::pi;

// A bell tone: the fundamental with an octave, a fifth above it and a slightly
// inharmonic partial that dies away faster, as struck metal sounds.
double bell(double frequency, double t) {
    const double w = 2 * kPi * frequency * t;
    return std::sin(w) + 0.32 * std::sin(2 * w) * std::exp(-t / 0.08) +
           0.12 * std::sin(3 * w) * std::exp(-t / 0.05) +
           0.10 * std::sin(2.76 * w) * std::exp(-t / 0.03);
}

// A raised-cosine fade from 1 at `from` to 0 at `to`.
double fadeOut(double t, double from, double to) {
    if (t <= from) return 1;
    if (t >= to) return 0;
    return 0.5 + 0.5 * std::cos(kPi * (t - from) / (to - from));
}

// First note: 0 to 110 ms, struck at once and dying quickly.
double firstNote(double t) {
    if (t >= 0.110) return 0;
    const double attack = std::min(1.0, t / 0.004);
    return 0.62 * attack * std::exp(-t / 0.06) * fadeOut(t, 0.080, 0.110) * bell(1046.5, t);
}

// Second note: starts at 160 ms, swells to its loudest at 200 to 240 ms and decays to
// silence at 540 ms.
double secondNote(double t) {
    const double start = 0.160;
    if (t < start || t >= 0.540) return 0;
    const double u = t - start;
    double envelope;
    if (t < 0.200) {
        envelope = std::sin(0.5 * kPi * u / 0.040);
    } else if (t < 0.240) {
        envelope = 1.0 - 0.05 * (t - 0.200) / 0.040;
    } else {
        envelope = 0.95 * std::exp(-(t - 0.240) / 0.085) * fadeOut(t, 0.400, 0.540);
    }
    return envelope * bell(784.0, u);
}

}  // namespace

void writeExitSound(AssetSink& sink) {
    QList<double> wave(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        const double t = double(i) / kRate;
        wave[i] = firstNote(t) + secondNote(t);
    }
    // Scale so that the loudest sample is exactly the peak, with its sign positive.
    const auto loudest = std::max_element(
        wave.cbegin(), wave.cend(), [](double a, double b) { return std::abs(a) < std::abs(b); });
    const double scale = kPeak / *loudest;
    QList<std::int16_t> samples(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        samples[i] = std::int16_t(std::clamp<long>(std::lround(wave[i] * scale), -kPeak, kPeak));
    }
    samples[loudest - wave.cbegin()] = kPeak;
    sink.write(QStringLiteral("exit-sound.wav"), encodeWavMono16(samples, kRate));
}
