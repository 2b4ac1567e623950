// The icon sheets of the two skinned menus: 64 x 64 pictures with alpha holding 16 x 16
// icons in four columns, and their 1-bit masks.
#include <gtest/gtest.h>

#include "AssetFiles.h"

namespace {

struct Sheet {
    const char* picture;
    const char* mask;
    int icons;
};

void PrintTo(const Sheet& s, std::ostream* os) { *os << s.picture; }

class MenuIconPictures : public ::testing::TestWithParam<Sheet> {
protected:
    void SetUp() override {
        m_picture = decodedImages(QString::fromLatin1(GetParam().picture)).value(0);
        m_mask = decodedImages(QString::fromLatin1(GetParam().mask)).value(0);
        ASSERT_EQ(m_picture.size(), QSize(64, 64));
        ASSERT_EQ(m_mask.size(), QSize(64, 64));
    }

    QRect cell(int i) const { return QRect((i % 4) * 16, (i / 4) * 16, 16, 16); }

    QImage m_picture;
    QImage m_mask;
};

TEST_P(MenuIconPictures, PictureIs32BitWithAlphaAndMaskIs1Bit) {
    const QByteArray picture = assetBytes(QString::fromLatin1(GetParam().picture));
    EXPECT_EQ(u16At(picture, 28), 32u);
    EXPECT_TRUE(m_picture.hasAlphaChannel());
    const QByteArray mask = assetBytes(QString::fromLatin1(GetParam().mask));
    EXPECT_EQ(u16At(mask, 28), 1u);
    EXPECT_GT(i32At(mask, 22), 0) << "bottom-up rows";
}

// A set mask bit (white) marks a transparent pixel of the picture.
TEST_P(MenuIconPictures, MaskMarksTheTransparentPixels) {
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool maskedOut = rgbAt(m_mask, x, y) == 0xFFFFFF;
            EXPECT_EQ(maskedOut, qAlpha(m_picture.pixel(x, y)) < 128) << x << "," << y;
        }
    }
}

// Every listed icon fills most of its cell; the cells after the last icon are empty
// white; the background between icons is white.
TEST_P(MenuIconPictures, IconsSitInTheirCells) {
    for (int i = 0; i < 16; ++i) {
        const QRect c = cell(i);
        int drawn = 0;
        for (int y = c.top(); y <= c.bottom(); ++y) {
            for (int x = c.left(); x <= c.right(); ++x) {
                const QRgb p = m_picture.pixel(x, y);
                if (qAlpha(p) >= 128) ++drawn;
                if (qAlpha(p) == 0) EXPECT_EQ(p & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
            }
        }
        if (i < GetParam().icons) {
            EXPECT_GT(drawn, 16 * 16 / 4) << "icon " << i;
        } else {
            EXPECT_EQ(drawn, 0) << "cell " << i << " holds no icon";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Menus, MenuIconPictures,
    ::testing::Values(Sheet{"menu-icons-main.bmp", "menu-icons-main-mask.bmp", 13},
                      Sheet{"menu-icons-updater.bmp", "menu-icons-updater-mask.bmp", 14}));

// Icons 0 to 12 are the same pictures in both menus.
TEST(MenuIconPictures, ShareTheirFirstThirteenIcons) {
    const QImage main = decodedImages(QStringLiteral("menu-icons-main.bmp")).value(0);
    const QImage updater = decodedImages(QStringLiteral("menu-icons-updater.bmp")).value(0);
    EXPECT_EQ(main.copy(0, 0, 64, 48), updater.copy(0, 0, 64, 48));
    EXPECT_EQ(main.copy(0, 48, 16, 16), updater.copy(0, 48, 16, 16));
}

}  // namespace
