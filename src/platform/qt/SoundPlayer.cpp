#include "platform/qt/SoundPlayer.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <cstring>

namespace lanpo::qt {

namespace {

struct WavData {
    QAudioFormat format;
    QByteArray samples;
};

std::uint32_t readU32(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t readU16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Walks the RIFF chunks for "fmt " and "data"; anything but 16-bit PCM is refused.
std::optional<WavData> parseWav(const Bytes& file) {
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
        std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    WavData wav;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        const std::uint32_t size = readU32(file, at + 4);
        const std::size_t body = at + 8;
        if (body + size > file.size()) break;
        if (std::memcmp(file.data() + at, "fmt ", 4) == 0 && size >= 16) {
            if (readU16(file, body) != 1 || readU16(file, body + 14) != 16) return std::nullopt;
            wav.format.setChannelCount(readU16(file, body + 2));
            wav.format.setSampleRate(static_cast<int>(readU32(file, body + 4)));
            wav.format.setSampleFormat(QAudioFormat::Int16);
            haveFormat = true;
        } else if (std::memcmp(file.data() + at, "data", 4) == 0) {
            wav.samples = QByteArray(reinterpret_cast<const char*>(file.data() + body),
                                     static_cast<qsizetype>(size));
        }
        at = body + size + (size & 1);
    }
    if (!haveFormat || wav.samples.isEmpty()) return std::nullopt;
    return wav;
}

}  // namespace

SoundPlayer::SoundPlayer() = default;
SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::play(const Bytes& wavFile) {
    const std::optional<WavData> wav = parseWav(wavFile);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (!wav || device.isNull()) return;
    if (m_sink) m_sink->stop();
    m_buffer.close();
    m_samples = wav->samples;
    m_buffer.setBuffer(&m_samples);
    m_buffer.open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(device, wav->format);
    m_sink->start(&m_buffer);
}

}  // namespace lanpo::qt
