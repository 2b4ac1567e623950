// The exit chime: its WAV layout, which the sound service plays from memory, and the
// shape of its two notes in time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AssetFiles.h"

namespace {

constexpr int kRate = 22050;

class ExitSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_wav = assetBytes(QStringLiteral("exit-sound.wav"));
        ASSERT_EQ(m_wav.size(), 24746);
        for (qsizetype at = 44; at + 1 < m_wav.size(); at += 2)
            m_samples.append(std::int16_t(u16At(m_wav, at)));
    }

    // The loudest sample between two times, in milliseconds.
    int peakBetween(double fromMs, double toMs) const {
        const int from = int(fromMs * kRate / 1000);
        const int to = std::min<int>(int(toMs * kRate / 1000), int(m_samples.size()));
        int peak = 0;
        for (int i = from; i < to; ++i) peak = std::max(peak, std::abs(int(m_samples[i])));
        return peak;
    }

    QByteArray m_wav;
    QList<std::int16_t> m_samples;
};

TEST_F(ExitSoundTest, IsMono16BitPcmAt22050) {
    EXPECT_EQ(m_wav.left(4), QByteArray("RIFF"));
    EXPECT_EQ(u32At(m_wav, 4), 24746u - 8);
    EXPECT_EQ(m_wav.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_EQ(u32At(m_wav, 16), 16u);
    EXPECT_EQ(u16At(m_wav, 20), 1u) << "PCM";
    EXPECT_EQ(u16At(m_wav, 22), 1u) << "one channel";
    EXPECT_EQ(u32At(m_wav, 24), 22050u);
    EXPECT_EQ(u32At(m_wav, 28), 44100u) << "bytes per second";
    EXPECT_EQ(u16At(m_wav, 32), 2u) << "block align";
    EXPECT_EQ(u16At(m_wav, 34), 16u);
    EXPECT_EQ(m_wav.mid(36, 4), QByteArray("data"));
    EXPECT_EQ(u32At(m_wav, 40), 24702u);
    EXPECT_EQ(m_samples.size(), 12351);
}

TEST_F(ExitSoundTest, PeaksAtExactly8104) {
    const auto [low, high] = std::minmax_element(m_samples.cbegin(), m_samples.cend());
    EXPECT_EQ(*high, 8104);
    EXPECT_GE(*low, -8104);
}

// First note to about 110 ms, a near-silent gap, the second note from about 160 ms,
// loudest at 200 to 240 ms and silent from about 540 ms.
TEST_F(ExitSoundTest, SoundsAsTwoNotes) {
    const int peak = 8104;
    EXPECT_GT(peakBetween(0, 60), peak / 3) << "the first note";
    EXPECT_LT(peakBetween(115, 150), peak / 50) << "the gap";
    EXPECT_GT(peakBetween(160, 180), peak / 10) << "the second note starts";
    EXPECT_EQ(peakBetween(190, 250), peak) << "the second note is loudest here";
    EXPECT_GT(peakBetween(250, 350), peak / 10) << "and decays";
    EXPECT_LT(peakBetween(545, 561), peak / 100) << "silent at the end";
}

}  // namespace
