#pragma once
// Reading the sample format and samples out of a WAV file held in memory.

#include <QAudioFormat>
#include <QByteArray>
#include <optional>

#include "platform/Types.h"

namespace lanpo::qt::sound {

struct WavSound {
    QAudioFormat format;
    QByteArray samples;
};

// Only uncompressed 16-bit PCM is taken; anything else, or a damaged file, gives nothing.
std::optional<WavSound> parseWav(const Bytes& file);

}  // namespace lanpo::qt::sound
