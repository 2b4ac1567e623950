// The updater's pictures: the label backgrounds cut from the window's background, and
// the faces of the update prompt's graphic buttons over the prompt's own faces.
#include <gtest/gtest.h>

#include "AssetFiles.h"

namespace {

QImage firstImage(const char* name) { return decodedImages(QString::fromLatin1(name)).value(0); }

struct Cut {
    const char* label;
    QRect rect;  // the label's rectangle on the window
};

void PrintTo(const Cut& c, std::ostream* os) { *os << c.label; }

class LabelPictureTest : public ::testing::TestWithParam<Cut> {};

int channelDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Each label shows the background under it, so the label cannot be told from its
// surroundings but for the rounding of its smaller palette.
TEST_P(LabelPictureTest, MatchesTheBackgroundUnderIt) {
    const QImage background = firstImage("updater-background.gif");
    const QImage label = firstImage(GetParam().label);
    const QRect rect = GetParam().rect;
    ASSERT_EQ(label.size(), rect.size());
    double total = 0;
    for (int y = 0; y < rect.height(); ++y) {
        for (int x = 0; x < rect.width(); ++x) {
            const int d =
                channelDistance(label.pixel(x, y), background.pixel(rect.x() + x, rect.y() + y));
            EXPECT_LE(d, 8) << x << "," << y;
            total += d;
        }
    }
    EXPECT_LT(total / (rect.width() * rect.height()), 2.5);
}

INSTANTIATE_TEST_SUITE_P(Updater, LabelPictureTest,
                         ::testing::Values(Cut{"label-progress.gif", QRect(17, 128, 96, 20)},
                                           Cut{"label-size.gif", QRect(197, 128, 144, 20)},
                                           Cut{"label-speed.gif", QRect(234, 152, 112, 20)},
                                           Cut{"label-time.gif", QRect(15, 152, 96, 20)}));

// The background shades from #353535 at the left to #090909 at the right.
TEST(UpdaterBackground, ShadesFromLeftToRight) {
    const QImage image = firstImage("updater-background.gif");
    auto meanGrey = [&](int x0) {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = x0; x < x0 + 8; ++x, ++n) sum += qGray(image.pixel(x, y));
        return sum / n;
    };
    EXPECT_NEAR(meanGrey(0), 0x35, 6);
    EXPECT_NEAR(meanGrey(image.width() - 8), 0x09, 6);
}

// A graphic button of the update prompt and the face painted under it in the prompt's
// picture: the button's normal face covers the painted one.
struct PromptButton {
    const char* picture;
    QPoint at;  // the button's place on the prompt
};

void PrintTo(const PromptButton& b, std::ostream* os) { *os << b.picture; }

class PromptButtonTest : public ::testing::TestWithParam<PromptButton> {};

TEST_P(PromptButtonTest, FaceLiesWhereThePromptPaintsIt) {
    const QImage button = firstImage(GetParam().picture);
    ASSERT_EQ(button.size(), QSize(100, 55));
    // The face: bluish pixels, blue well above red, inside x 12 to 87, y 10 to 47.
    QRect face;
    for (int y = 0; y < button.height(); ++y) {
        for (int x = 0; x < button.width(); ++x) {
            const QRgb p = button.pixel(x, y);
            if (qBlue(p) > qRed(p) + 60) face |= QRect(x, y, 1, 1);
        }
    }
    EXPECT_EQ(face, QRect(12, 10, 76, 38));
    // Around the face the button shows the prompt's carbon, as the prompt does there.
    const QImage prompt = firstImage("update-prompt.gif");
    const QPoint corner = GetParam().at;
    for (const QPoint p : {QPoint(2, 2), QPoint(97, 2), QPoint(2, 52), QPoint(97, 52)})
        EXPECT_LE(channelDistance(button.pixel(p), prompt.pixel(corner + p)), 6);
}

INSTANTIATE_TEST_SUITE_P(Prompt, PromptButtonTest,
                         ::testing::Values(PromptButton{"prompt-check.gif", {126, 215}},
                                           PromptButton{"prompt-check-hover.gif", {126, 215}},
                                           PromptButton{"prompt-cancel.gif", {285, 215}},
                                           PromptButton{"prompt-cancel-hover.gif", {285, 215}}));

// The hover face is lighter and brighter than the normal one.
TEST(PromptButtons, HoverFacesAreBrighter) {
    for (const auto& pair : {std::pair{"prompt-check.gif", "prompt-check-hover.gif"},
                             std::pair{"prompt-cancel.gif", "prompt-cancel-hover.gif"}}) {
        const QImage normal = firstImage(pair.first);
        const QImage hover = firstImage(pair.second);
        double normalSum = 0, hoverSum = 0;
        for (int y = 12; y < 46; ++y) {
            for (int x = 14; x < 86; ++x) {
                normalSum += qGray(normal.pixel(x, y));
                hoverSum += qGray(hover.pixel(x, y));
            }
        }
        EXPECT_GT(hoverSum, normalSum * 1.1) << pair.second;
    }
}

}  // namespace
