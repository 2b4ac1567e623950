#pragma once

#include <QBuffer>
#include <QByteArray>
#include <memory>

#include "platform/Types.h"

class QAudioSink;

namespace lanpo::qt {

// Plays a 16-bit PCM WAV file held in memory on the default output. Returns at once; on a
// machine without sound output it plays nothing and reports nothing.
class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();
    void play(const Bytes& wavFile);

private:
    std::unique_ptr<QAudioSink> m_sink;
    QByteArray m_samples;
    QBuffer m_buffer;
};

}  // namespace lanpo::qt
