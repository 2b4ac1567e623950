// The pictures of the first windows decoded on a thread of their own: what is taken is what
// decoding on the spot gives (every size of an icon, the first frame of an animation), each
// picture once, whichever thread comes to it first, and a prefetch that ends early stops
// without waiting for the pictures nobody took.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/qt/images/ImageLoading.h"
#include "platform/qt/images/PicturePrefetch.h"
#include "ui/Definitions.h"

namespace lanpo::qt::images {
namespace {

struct PictureCase {
    const char* name;
    WindowId window;
    std::string path;
    std::size_t images;  // how many the file gives
};

void PrintTo(const PictureCase& pictureCase, std::ostream* out) { *out << pictureCase.name; }

class PrefetchedPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PrefetchedPicture, IsWhatDecodingOnTheSpotGives) {
    const PictureCase& picture = GetParam();
    PicturePrefetch prefetch(ui::definition, {picture.window});

    const std::optional<std::vector<QImage>> taken = takePrefetched(picture.path);

    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->size(), picture.images);
    EXPECT_EQ(*taken, decodeResource(picture.path));
    EXPECT_FALSE(takePrefetched(picture.path).has_value()) << "a picture is taken once";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PrefetchedPicture,
    ::testing::Values(
        PictureCase{"iconWithEverySize", WindowId::Main, ":/assets/main-window-icon.ico", 2},
        PictureCase{"jpeg", WindowId::Main, ":/assets/title-bar.jpg", 1},
        PictureCase{"firstFrameOfAnAnimation", WindowId::Splash, ":/assets/splash.gif", 1},
        PictureCase{"background", WindowId::ExitConfirm, ":/assets/exit-dialog.jpg", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PicturePrefetch, HoldsOnlyThePicturesOfItsWindows) {
    PicturePrefetch prefetch(ui::definition, {WindowId::Splash});
    EXPECT_FALSE(takePrefetched(":/assets/title-bar.jpg").has_value());
    EXPECT_FALSE(takePrefetched(":/assets/no-such-picture.png").has_value());
}

// The main thread takes the pictures in the order the windows are built, at once, while
// the prefetch's thread goes through the same list: each picture comes out once, whole.
TEST(PicturePrefetch, BothThreadsComingToThePicturesAtOnceGiveEachOnce) {
    const std::vector<std::string> paths = [] {
        std::vector<std::string> all = picturesOf(ui::definition(WindowId::Main));
        for (std::string& path : picturesOf(ui::definition(WindowId::Splash)))
            all.push_back(std::move(path));
        return all;
    }();
    PicturePrefetch prefetch(ui::definition, {WindowId::Main, WindowId::Splash});
    for (const std::string& path : paths) {
        const std::optional<std::vector<QImage>> taken = takePrefetched(path);
        ASSERT_TRUE(taken.has_value()) << path;
        EXPECT_EQ(*taken, decodeResource(path)) << path;
    }
}

// A second start hands over to the running client and ends at once: its prefetch must let
// it go without decoding the rest.
TEST(PicturePrefetch, EndsWithoutWaitingForPicturesNobodyTook) {
    {
        PicturePrefetch prefetch(
            ui::definition, {WindowId::Main, WindowId::Splash, WindowId::Updater, WindowId::About,
                             WindowId::UpdatePrompt});
    }
    EXPECT_FALSE(takePrefetched(":/assets/splash.gif").has_value())
        << "no prefetch once it has ended";
}

}  // namespace
}  // namespace lanpo::qt::images
