// Reading the exit chime out of its WAV bytes, and playing on a machine without sound
// output. (The chime reaching a real sound card is an end-to-end test.)

#include <gtest/gtest.h>

#include "platform/qt/images/ImageLoading.h"
#include "platform/qt/sound/SoundPlayer.h"
#include "platform/qt/sound/WavFile.h"

namespace lanpo::qt::sound {
namespace {

Bytes exitChime() { return images::readResource(":/assets/exit-sound.wav"); }

void putU16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void putU32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(WavFile, ReadsTheExitChime) {
    const std::optional<WavSound> wav = parseWav(exitChime());
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->format.channelCount(), 1);
    EXPECT_EQ(wav->format.sampleRate(), 22050);
    EXPECT_EQ(wav->format.sampleFormat(), QAudioFormat::Int16);
    EXPECT_EQ(wav->samples.size(), 24702);
}

// The chime's header is the plain 44-byte one: "fmt " at 12, "data" at 36.
struct DamageCase {
    const char* name;
    std::function<void(Bytes&)> damage;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedWav : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedWav, GivesNothing) {
    Bytes file = exitChime();
    GetParam().damage(file);
    EXPECT_FALSE(parseWav(file));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedWav,
    ::testing::Values(DamageCase{"Empty", [](Bytes& b) { b.clear(); }},
                      DamageCase{"NotRiff", [](Bytes& b) { b[0] = 'X'; }},
                      DamageCase{"NotWave", [](Bytes& b) { b[8] = 'X'; }},
                      DamageCase{"Compressed", [](Bytes& b) { putU16(b, 20, 2); }},
                      DamageCase{"EightBit", [](Bytes& b) { putU16(b, 34, 8); }},
                      DamageCase{"NoChannels", [](Bytes& b) { putU16(b, 22, 0); }},
                      DamageCase{"DataPastTheEnd", [](Bytes& b) { putU32(b, 40, 0xFFFFFFF0); }},
                      DamageCase{"FormatPastTheEnd", [](Bytes& b) { putU32(b, 16, 0xFFFFFFF0); }},
                      DamageCase{"HeaderOnly",
                                 [](Bytes& b) {
                                     b.resize(44);
                                     putU32(b, 40, 0);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing to wait for and nothing left behind: a hang here would stop the test run. The
// sound system looks for its server when it is first used, which is here.
TEST(SoundPlayer, WithoutSoundOutputPlaysNothingAndWindsDown) {
    qputenv("PULSE_SERVER", "unix:/nonexistent/lanpo-test-pulse");
    SoundPlayer player;
    player.play(exitChime());
    player.play(Bytes{1, 2, 3});
}

}  // namespace
}  // namespace lanpo::qt::sound
