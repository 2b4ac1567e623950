#pragma once

#include "platform/Types.h"

namespace lanpo::qt::sound {

// Plays a 16-bit PCM WAV file held in memory on the default output, returning at once.
class Sound {
public:
    virtual ~Sound() = default;
    virtual void play(const Bytes& wavFile) = 0;
};

// The sound module's entry (see modules/ProgramModule): a player on Qt Multimedia.
using SoundEntry = Sound* (*)();
inline constexpr char kSoundEntry[] = "lanpoSound";

}  // namespace lanpo::qt::sound
