#include "platform/qt/sound/ModuleSound.h"

#include "platform/qt/modules/ProgramModule.h"

namespace lanpo::qt::sound {

ModuleSound::ModuleSound() = default;

// The module stays loaded for the whole run, so the player's code is still there.
ModuleSound::~ModuleSound() = default;

void ModuleSound::play(const Bytes& wavFile) {
    if (!m_playerTried) {
        m_playerTried = true;
        m_player = modules::makeFromModule<SoundEntry>(modules::kSoundModule, kSoundEntry);
    }
    if (m_player) m_player->play(wavFile);
}

}  // namespace lanpo::qt::sound
