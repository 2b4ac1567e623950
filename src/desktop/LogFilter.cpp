#include "desktop/LogFilter.h"

#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>
#include <array>

namespace lanpo::desktop {

namespace {

constexpr std::array<QLatin1StringView, 8> kExpectedNotes = {
    // The engine asks for an OpenGL context once, though it runs without one.
    QLatin1StringView("QXcbIntegration: Cannot create platform OpenGL"),
    QLatin1StringView("No suitable graphics backend found"),
    // Qt WebEngine 6.8 asks for the graphics card's maker at its start, with the GPU off as
    // well: through OpenGL, which the client keeps unloaded, then through Vulkan, which a
    // machine without a Vulkan driver does not have. Each way notes its failure, and the
    // engine draws in software all the same.
    QLatin1StringView("QXcbIntegration: Cannot create platform offscreen surface"),
    QLatin1StringView("QRhiGles2: Failed to create"),
    QLatin1StringView("Failed to create Vulkan instance"),
    QLatin1StringView("Failed to create platform Vulkan instance"),
    QLatin1StringView("Unable to detect GPU vendor."),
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

void installLogFilter() {
    g_defaultHandler = qInstallMessageHandler(dropExpected);
    // The engine's start-up summary, the page's console and Qt Multimedia's summary of FFmpeg
    // (its version, the video hardware it found) are for developers, who can turn them back
    // on with QT_LOGGING_RULES; a user's terminal stays quiet. Warnings still come.
    QLoggingCategory::setFilterRules(
        QStringLiteral("qt.webenginecontext.info=false\njs=false\n"
                       "qt.multimedia.ffmpeg.info=false\nqt.multimedia.ffmpeg.debug=false"));
}

}  // namespace lanpo::desktop
