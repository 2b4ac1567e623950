#include "platform/qt/sound/WavFile.h"

#include <cstring>

namespace lanpo::qt::sound {

namespace {

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kBitsPerSample = 16;

std::uint32_t readU32(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t readU16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

bool isChunk(const Bytes& file, std::size_t at, const char* id) {
    return std::memcmp(file.data() + at, id, 4) == 0;
}

}  // namespace

// Walks the RIFF chunks for "fmt " and "data"; a chunk that claims to run past the end of
// the file ends the walk.
std::optional<WavSound> parseWav(const Bytes& file) {
    if (file.size() < 12 || !isChunk(file, 0, "RIFF") || !isChunk(file, 8, "WAVE")) {
        return std::nullopt;
    }
    WavSound wav;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        const std::size_t size = readU32(file, at + 4);
        const std::size_t body = at + 8;
        if (size > file.size() - body) break;
        if (isChunk(file, at, "fmt ") && size >= 16) {
            const int channels = readU16(file, body + 2);
            const int rate = static_cast<int>(readU32(file, body + 4));
            if (readU16(file, body) != kPcm || readU16(file, body + 14) != kBitsPerSample ||
                channels < 1 || rate < 1) {
                return std::nullopt;
            }
            wav.format.setChannelCount(channels);
            wav.format.setSampleRate(rate);
            wav.format.setSampleFormat(QAudioFormat::Int16);
            haveFormat = true;
        } else if (isChunk(file, at, "data")) {
            wav.samples = QByteArray(reinterpret_cast<const char*>(file.data() + body),
                                     static_cast<qsizetype>(size));
        }
        at = body + size + (size & 1);
    }
    if (!haveFormat || wav.samples.isEmpty()) return std::nullopt;
    return wav;
}

}  // namespace lanpo::qt::sound
