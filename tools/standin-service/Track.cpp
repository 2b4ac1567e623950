/*
 * Synthesizes the demo tune in memory and wraps it in a 44-byte RIFF/WAVE header. putU16 and
 * putU32 write every multi-byte field low byte first.
 */
#include "Track.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace standin {

namespace {

void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void putU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

}  // namespace

std::string makeDemoTrack() {
    constexpr int kRate = 22050;
    constexpr double kNoteSeconds = 0.3;
    // A pentatonic phrase, C D E G A G E D.
    constexpr double kNotes[] = {523.25, 587.33, 659.25, 783.99, 880.0, 783.99, 659.25, 587.33};
    // Long enough to pause, seek and skip within: the phrase ten times, 24 s.
    constexpr int kRepeats = 10;
    // Each note is 22050 × 0.3 = 6615 samples. Its decay exp(-4t) restarts at the start of each
    // note and ends near 0.30 of its peak. The 80 notes make 529200 samples, 1058400 bytes and 24
    // s. The peak of 0.3 × 32767 stays well inside int16, and the cast to uint16 keeps its
    // two's-complement bits.
    std::string samples;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        for (const double frequency : kNotes) {
            const int count = static_cast<int>(kRate * kNoteSeconds);
            for (int i = 0; i < count; ++i) {
                const double t = static_cast<double>(i) / kRate;
                const double envelope = std::exp(-4.0 * t);
                const double value =
                    0.3 * envelope * std::sin(2.0 * std::numbers::pi * frequency * t);
                putU16(samples,
                       static_cast<std::uint16_t>(static_cast<std::int16_t>(value * 32767)));
            }
        }
    }
    // The RIFF size counts everything after its own field: 36 bytes of WAVE, fmt and data headers
    // plus the samples. The byte rate of 44100 and block align of 2 follow from 16-bit mono at
    // 22050 Hz.
    std::string wav = "RIFF";
    putU32(wav, static_cast<std::uint32_t>(36 + samples.size()));
    wav += "WAVEfmt ";
    putU32(wav, 16);
    putU16(wav, 1);  // PCM
    putU16(wav, 1);  // mono
    putU32(wav, kRate);
    putU32(wav, kRate * 2);
    putU16(wav, 2);
    putU16(wav, 16);
    wav += "data";
    putU32(wav, static_cast<std::uint32_t>(samples.size()));
    return wav + samples;
}

}  // namespace standin
