// The start-up picture's animation: three frames of half a second, looping forever,
// the later two small patches that move the bright dot along the row of three.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include "AssetFiles.h"
#include "GifStructure.h"

namespace {

constexpr std::uint32_t kBright = 0x04FAE9;
constexpr std::uint32_t kDark = 0x1D6EAA;
const QRect kDots[3] = {QRect(224, 282, 9, 8), QRect(256, 282, 9, 8), QRect(289, 282, 9, 8)};

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_gif = readGif(assetBytes(QStringLiteral("splash.gif")));
        m_frames = decodedImages(QStringLiteral("splash.gif"));
        ASSERT_TRUE(m_gif.valid);
        ASSERT_EQ(m_frames.size(), 3);
    }

    GifInfo m_gif;
    QList<QImage> m_frames;  // as shown, each composed over the ones before
};

TEST_F(SplashTest, FramesArePlacedTimedAndKept) {
    EXPECT_TRUE(m_gif.loopsForever);
    ASSERT_EQ(m_gif.frames.size(), 3);
    const QRect rects[3] = {QRect(0, 0, 538, 331), QRect(220, 282, 48, 10),
                            QRect(253, 282, 48, 10)};
    for (int f = 0; f < 3; ++f) {
        const GifFrameInfo& frame = m_gif.frames[f];
        EXPECT_EQ(frame.rect, rects[f]) << "frame " << f;
        EXPECT_TRUE(frame.hasControlBlock) << "frame " << f;
        EXPECT_EQ(frame.delayCentiseconds, 50) << "frame " << f;
        EXPECT_EQ(frame.disposal, 1) << "frame " << f << " must be left in place";
    }
    EXPECT_EQ(m_gif.frames[0].transparentIndex, -1) << "the first frame is opaque";
}

TEST_F(SplashTest, QtPlaysItForeverAtHalfSecondSteps) {
    QByteArray bytes = assetBytes(QStringLiteral("splash.gif"));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.loopCount(), -1);
    reader.read();
    EXPECT_EQ(reader.nextImageDelay(), 500);
}

TEST_F(SplashTest, FirstFrameIsOpaque) {
    const QImage& first = m_frames[0];
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            ASSERT_EQ(qAlpha(first.pixel(x, y)), 255) << x << "," << y;
}

// The patches change the dot pixels they cover and leave every other pixel as it was:
// outside the changed pixels they are transparent.
TEST_F(SplashTest, PatchesChangeOnlyTheDots) {
    for (int f = 1; f < 3; ++f) {
        for (int y = 0; y < 331; ++y) {
            for (int x = 0; x < 538; ++x) {
                const bool onDot =
                    kDots[0].contains(x, y) || kDots[1].contains(x, y) || kDots[2].contains(x, y);
                if (!onDot) {
                    ASSERT_EQ(m_frames[f].pixel(x, y), m_frames[f - 1].pixel(x, y))
                        << "frame " << f << " at " << x << "," << y;
                }
            }
        }
        const GifFrameInfo& patch = m_gif.frames[f];
        ASSERT_GE(patch.transparentIndex, 0);
        int opaque = 0;
        for (std::uint8_t index : patch.indices) opaque += index != patch.transparentIndex;
        EXPECT_GT(opaque, 0);
        EXPECT_LT(opaque, 2 * 9 * 8 + 1) << "only the two dots' pixels are drawn";
    }
}

// Frame n lights dot n; the other two are dark. The middle of each dot has exactly the
// dot's colour.
TEST_F(SplashTest, BrightDotMovesAlong) {
    for (int f = 0; f < 3; ++f) {
        for (int d = 0; d < 3; ++d) {
            const std::uint32_t want = d == f ? kBright : kDark;
            const QRect core = kDots[d].adjusted(2, 2, -2, -2);
            for (int y = core.top(); y <= core.bottom(); ++y)
                for (int x = core.left(); x <= core.right(); ++x)
                    EXPECT_EQ(rgbAt(m_frames[f], x, y), want)
                        << "frame " << f << " dot " << d << " at " << x << "," << y;
        }
    }
}

// Each dot stays within its 9 x 8 box: the pixels around it are the background, the
// same in every frame.
TEST_F(SplashTest, DotsStayInTheirBoxes) {
    for (int d = 0; d < 3; ++d) {
        const QRect ring = kDots[d].adjusted(-1, -1, 1, 1);
        for (int y = ring.top(); y <= ring.bottom(); ++y) {
            for (int x = ring.left(); x <= ring.right(); ++x) {
                if (kDots[d].contains(x, y)) continue;
                EXPECT_EQ(rgbAt(m_frames[0], x, y), rgbAt(m_frames[2], x, y));
                EXPECT_NE(rgbAt(m_frames[0], x, y), kBright);
            }
        }
    }
}

}  // namespace
