// The notes about an ordinary state of the machine are dropped, on Qt 6.4 and 6.8 alike;
// anything else, however close, goes through.

#include <gtest/gtest.h>

#include <QString>
#include <ostream>

#include "desktop/LogFilter.h"

namespace lanpo::desktop {
namespace {

struct NoteCase {
    const char* message;
    bool dropped;
};

void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.message; }

class LogFilterTest : public testing::TestWithParam<NoteCase> {};

TEST_P(LogFilterTest, DropsOnlyTheNotesOfAnOrdinaryMachine) {
    EXPECT_EQ(isExpectedNote(QString::fromUtf8(GetParam().message)), GetParam().dropped);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, LogFilterTest,
    testing::Values(
        // Qt 6.4: the engine's one request for OpenGL; no sound server.
        NoteCase{"QXcbIntegration: Cannot create platform OpenGL context, neither GLX nor EGL "
                 "are enabled",
                 true},
        NoteCase{"No suitable graphics backend found", true},
        NoteCase{"PulseAudioService: pa_context_connect() failed", true},
        // Qt 6.8: the engine's probe of the graphics card, by OpenGL and by Vulkan.
        NoteCase{"QXcbIntegration: Cannot create platform offscreen surface, neither GLX nor "
                 "EGL are enabled",
                 true},
        NoteCase{"QRhiGles2: Failed to create temporary context", true},
        NoteCase{"QRhiGles2: Failed to create context", true},
        NoteCase{"Failed to create Vulkan instance: -9", true},
        NoteCase{"Failed to create platform Vulkan instance", true},
        NoteCase{"Unable to detect GPU vendor.", true},
        // Anything else is the program's or a library's fault, and stays.
        NoteCase{"QRhiGles2: Shader compilation failed", false},
        NoteCase{"Vulkan: device lost", false},
        NoteCase{"the page could not be loaded: Failed to create Vulkan instance", false},
        NoteCase{"QObject::connect: No such signal", false}, NoteCase{"", false}));

}  // namespace
}  // namespace lanpo::desktop
