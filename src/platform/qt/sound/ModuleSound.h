#pragma once

#include <memory>

#include "platform/qt/sound/Sound.h"

namespace lanpo::qt::sound {

// The program's sound: the player (Qt Multimedia, in the module lanpo-sound) made at the
// first sound, the exit chime, so that Qt Multimedia and the sound server's libraries are
// loaded then rather than before the splash. Without the module the program is silent.
class ModuleSound final : public Sound {
public:
    ModuleSound();
    // Cuts off what is still playing.
    ~ModuleSound() override;
    void play(const Bytes& wavFile) override;

private:
    bool m_playerTried = false;
    std::unique_ptr<Sound> m_player;
};

}  // namespace lanpo::qt::sound
