// The windows the program shows first, built as the program builds them (the splash loaded
// from the main window's created handler) while their pictures are decoded meanwhile: they
// take every picture decoded for them, and the splash's animation shows its first frame at
// once and plays from the next turn of the event loop.

#include <QLabel>
#include <QMovie>
#include <string>

#include "QtPlatformFixture.h"
#include "platform/qt/images/PicturePrefetch.h"
#include "platform/qt/windows/SkinnedWindow.h"
#include "ui/Definitions.h"

namespace lanpo::qt {
namespace {

using FirstWindows = QtPlatformFixture;

TEST_F(FirstWindows, TakeTheirPicturesAndTheSplashPlaysFromTheNextTurn) {
    images::PicturePrefetch prefetch(ui::definition, {WindowId::Main, WindowId::Splash});
    QImage shownAtOnce;
    bool playingAtOnce = true;
    bool playingAfterATurn = false;
    CreatedHandler main([&] {
        m_platform.loadWindow(WindowId::Splash, std::nullopt, false);
        const auto* box = m_platform.window(WindowId::Splash)->findChild<QLabel*>();
        ASSERT_NE(box, nullptr);
        const auto* movie = box->findChild<QMovie*>();
        ASSERT_NE(movie, nullptr);
        shownAtOnce = box->pixmap().toImage();
        playingAtOnce = movie->state() == QMovie::Running;
        m_platform.wait(1);
        playingAfterATurn = movie->state() == QMovie::Running;
        m_platform.destroyWindow(WindowId::Splash);
        // Gone before it is shown: the page's engine is not what this test is about.
        m_platform.destroyWindow(WindowId::Main);
    });
    m_platform.setWindowEvents(WindowId::Main, &main);
    m_platform.loadWindow(WindowId::Main, std::nullopt, false);

    EXPECT_FALSE(playingAtOnce);
    EXPECT_TRUE(playingAfterATurn);
    EXPECT_EQ(shownAtOnce,
              QImage(QStringLiteral(":/assets/splash.gif")).convertToFormat(shownAtOnce.format()));
    for (const WindowId window : {WindowId::Main, WindowId::Splash}) {
        for (const std::string& path : images::picturesOf(ui::definition(window))) {
            EXPECT_FALSE(prefetch.take(path).has_value()) << path << " was decoded for nothing";
        }
    }
}

}  // namespace
}  // namespace lanpo::qt
