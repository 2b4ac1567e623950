#include "desktop/LogFilter.h"

#include <QtGlobal>
#include <array>

namespace lanpo::desktop {

namespace {

constexpr std::array<QLatin1StringView, 3> kExpectedNotes = {
    // The engine asks for an OpenGL context once, though it runs without one.
    QLatin1StringView("QXcbIntegration: Cannot create platform OpenGL"),
    QLatin1StringView("No suitable graphics backend found"),
    // No sound server: the chime is skipped, as on a machine without sound output.
    QLatin1StringView("PulseAudioService: pa_context_connect() failed"),
};

QtMessageHandler g_defaultHandler = nullptr;

void dropExpected(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (isExpectedNote(message)) return;
    g_defaultHandler(type, context, message);
}

}  // namespace

bool isExpectedNote(const QString& message) {
    for (const QLatin1StringView note : kExpectedNotes) {
        if (message.startsWith(note)) return true;
    }
    return false;
}

void installLogFilter() { g_defaultHandler = qInstallMessageHandler(dropExpected); }

}  // namespace lanpo::desktop
