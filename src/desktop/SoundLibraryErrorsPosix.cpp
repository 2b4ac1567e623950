#include "desktop/SoundLibraryErrors.h"

#include <dlfcn.h>

#include <QLoggingCategory>
#include <cstdarg>
#include <cstdio>

namespace lanpo::desktop {

namespace {

Q_LOGGING_CATEGORY(lcAlsa, "lanpo.sound.alsa", QtInfoMsg)

// libasound's snd_lib_error_handler_t.
void toLog(const char* file, int line, const char* function, int error, const char* format, ...) {
    if (!lcAlsa().isDebugEnabled()) return;
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    qCDebug(lcAlsa, "%s:%d (%s) %s (error %d)", file, line, function, text, error);
}

}  // namespace

void quietSoundLibraryErrors() {
    // Loaded here if it is there at all (the engine loads the same library later, and finds
    // the handler set); kept loaded, as the handler lives in it.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&toLog);
    }
}

}  // namespace lanpo::desktop
