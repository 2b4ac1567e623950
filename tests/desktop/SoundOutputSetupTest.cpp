// The sound output's set-up turns off the video hardware probes of Qt Multimedia's FFmpeg back
// end, unless the user chose which kinds to use.

#include <gtest/gtest.h>

#include <QByteArray>
#include <optional>

#include "desktop/SoundOutputSetup.h"

namespace lanpo::desktop {
namespace {

constexpr const char* kKinds[] = {"QT_FFMPEG_DECODING_HW_DEVICE_TYPES",
                                  "QT_FFMPEG_ENCODING_HW_DEVICE_TYPES"};

class SoundOutputSetupTest : public testing::TestWithParam<std::optional<const char*>> {
protected:
    void TearDown() override {
        for (const char* name : kKinds) qunsetenv(name);
    }
};

TEST_P(SoundOutputSetupTest, ProbesNoVideoHardwareUnlessTheUserChose) {
    const std::optional<const char*> users = GetParam();
    for (const char* name : kKinds) {
        if (users) qputenv(name, *users);
    }
    prepareSoundOutput();
    for (const char* name : kKinds) {
        EXPECT_EQ(qgetenv(name), QByteArray(users ? *users : ",")) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(UsersChoice, SoundOutputSetupTest,
                         testing::Values(std::nullopt, "vaapi", ""));

}  // namespace
}  // namespace lanpo::desktop
