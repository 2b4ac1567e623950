#include "desktop/SoundOutputSetup.h"

#include "desktop/SoundLibraryErrors.h"

#include <QByteArray>
#include <QtGlobal>

namespace lanpo::desktop {

void prepareSoundOutput() {
    // The chime is PCM played through an audio sink: no video is ever decoded or encoded. Qt
    // Multimedia 6.8's FFmpeg back end nevertheless tries every kind of video hardware as it
    // starts, and the drivers it finds missing (VDPAU's on any machine without one) write
    // their failure to the terminal. "," is an empty list of kinds; a user's own list stays.
    for (const char* kinds :
         {"QT_FFMPEG_DECODING_HW_DEVICE_TYPES", "QT_FFMPEG_ENCODING_HW_DEVICE_TYPES"}) {
        if (!qEnvironmentVariableIsSet(kinds)) qputenv(kinds, QByteArrayLiteral(","));
    }
    quietSoundLibraryErrors();
}

}  // namespace lanpo::desktop
