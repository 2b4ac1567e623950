// Ending the program on the real Qt platform from deep inside nested event loops: a modal
// dialog and a wait inside it. Every loop returns, the program-end routine runs once, the
// windows are hidden at once and later loads and waits do not start new loops.

#include <QElapsedTimer>
#include <QTimer>

#include "QtPlatformFixture.h"
#include "platform/qt/windows/SkinnedWindow.h"

namespace lanpo::qt {
namespace {

int g_programEndRuns = 0;

class QtPlatformExit : public QtPlatformFixture {
protected:
    void SetUp() override {
        QtPlatformFixture::SetUp();
        g_programEndRuns = 0;
        m_platform.registerProgramEnd([] { ++g_programEndRuns; });
    }
};

TEST_F(QtPlatformExit, EndsFromInsideAModalDialogAndAWaitInIt) {
    bool waitReturned = false;
    CreatedHandler dialog([&] {
        // Once the dialog runs its loop: a wait inside it, and the end inside that.
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [&] {
                m_platform.endProgram(0);
                m_platform.endProgram(3);  // a second call changes nothing
            });
            m_platform.wait(60000);
            waitReturned = true;
        });
    });
    m_platform.setWindowEvents(WindowId::ExitConfirm, &dialog);
    m_platform.loadWindow(WindowId::About, std::nullopt, false);
    m_platform.loadWindow(WindowId::ExitConfirm, WindowId::About, true);

    EXPECT_TRUE(waitReturned);
    EXPECT_EQ(g_programEndRuns, 1);
    EXPECT_EQ(m_platform.exitCode(), 0);
    ASSERT_NE(m_platform.window(WindowId::About), nullptr);
    EXPECT_FALSE(m_platform.window(WindowId::About)->isVisible());
    ASSERT_NE(m_platform.window(WindowId::ExitConfirm), nullptr);
    EXPECT_FALSE(m_platform.window(WindowId::ExitConfirm)->isVisible());

    // From now on nothing starts a loop of its own.
    m_platform.wait(60000);
    m_platform.loadWindow(WindowId::UpdatePrompt, WindowId::About, true);
    EXPECT_FALSE(m_platform.isLoaded(WindowId::UpdatePrompt));
    m_platform.runEventLoop();
    EXPECT_EQ(g_programEndRuns, 1);
    // An exit during the fade-in: the rest of the fade brings nothing back on screen.
    m_platform.setVisible(WindowId::About, true);
    EXPECT_FALSE(m_platform.window(WindowId::About)->isVisible());
}

// A close request granted while MainWindow's start-up still waits (the splash, the fade, the
// pause after it): the rest of the start-up must not hold the end back.
TEST_F(QtPlatformExit, ClosingMainWindowCutsTheStartUpsWaitsShort) {
    qint64 firstWaitMs = -1;
    qint64 laterWaitMs = -1;
    CreatedHandler main([&] {
        QTimer::singleShot(0, [&] { m_platform.destroyWindow(WindowId::Main); });
        QElapsedTimer clock;
        clock.start();
        m_platform.wait(10000);
        firstWaitMs = clock.restart();
        m_platform.wait(10000);
        laterWaitMs = clock.elapsed();
    });
    m_platform.setWindowEvents(WindowId::Main, &main);
    m_platform.loadWindow(WindowId::Main, std::nullopt, false);
    m_platform.runEventLoop();

    // Far below the 10 s each wait asks for: they returned once the end had begun.
    EXPECT_LT(firstWaitMs, 5000);
    EXPECT_LT(laterWaitMs, 5000);
    EXPECT_FALSE(m_platform.isLoaded(WindowId::Main));
    EXPECT_EQ(g_programEndRuns, 0) << "the program-end routine is the entry routine's to run";
}

}  // namespace
}  // namespace lanpo::qt
