#pragma once

#include <QThread>
#include <optional>

#include "platform/qt/sound/Sound.h"

namespace lanpo::qt::sound {

class SoundOutput;

// Plays a 16-bit PCM WAV file held in memory on the default output. Returns at once; the
// samples are fed from a thread of their own, so the sound goes on while the user-interface
// thread pauses or winds down. On a machine without sound output it plays nothing and
// reports nothing. Destroying the player cuts off what is still playing.
class SoundPlayer final : public Sound {
public:
    SoundPlayer();
    ~SoundPlayer() override;
    void play(const Bytes& wavFile) override;

private:
    QThread m_thread;
    SoundOutput* m_output = nullptr;  // lives in m_thread
};

}  // namespace lanpo::qt::sound
