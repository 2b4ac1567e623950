/*
 * Writes the 44-byte RIFF WAVE header, then each sample as a little-endian 16-bit word.
 */
#include "WavEncoder.h"

#include "LittleEndian.h"

QByteArray encodeWavMono16(const QList<std::int16_t>& samples, int sampleRate) {
    constexpr int kBytesPerSample = 2;
    const int dataBytes = int(samples.size()) * kBytesPerSample;
    QByteArray out;
    LittleEndian le(out);
    le.tag("RIFF");
    // The RIFF size counts everything after this field: 36 header bytes plus the data, so 100
    // samples give 236.
    le.u32(36 + dataBytes);
    le.tag("WAVE");
    le.tag("fmt ");
    le.u32(16);
    le.u16(1);  // PCM
    le.u16(1);  // channels
    le.u32(sampleRate);
    // Byte rate: 44100 Hz gives 88200.
    le.u32(sampleRate * kBytesPerSample);
    le.u16(kBytesPerSample);
    le.u16(16);
    le.tag("data");
    le.u32(dataBytes);
    for (std::int16_t s : samples) le.u16(std::uint16_t(s));
    return out;
}
