// Ending the program on the real Qt platform from deep inside nested event loops: a modal
// dialog and a wait inside it. Every loop returns, the program-end routine runs once, the
// windows are hidden at once and later loads and waits do not start new loops.

#include <gtest/gtest.h>

#include <QTimer>
#include <functional>

#include "platform/DownloadService.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/SkinnedWindow.h"

namespace lanpo::qt {
namespace {

int g_programEndRuns = 0;

class CreatedHandler : public WindowEvents {
public:
    explicit CreatedHandler(std::function<void()> created) : m_created(std::move(created)) {}
    void onCreated() override { m_created(); }

private:
    std::function<void()> m_created;
};

class QtPlatformExit : public ::testing::Test {
protected:
    void SetUp() override {
        g_programEndRuns = 0;
        installPlatform(&m_platform);
        m_platform.registerProgramEnd([] { ++g_programEndRuns; });
        // Should a loop fail to return, the test fails instead of hanging.
        m_watchdog.setSingleShot(true);
        QObject::connect(&m_watchdog, &QTimer::timeout, [this] {
            ADD_FAILURE() << "the event loops did not return";
            m_platform.shutdown();
            std::abort();
        });
        m_watchdog.start(20000);
    }

    void TearDown() override {
        m_watchdog.stop();
        m_platform.shutdown();
        installPlatform(nullptr);
    }

    QtPlatform m_platform{nullptr, QStringLiteral("127.0.0.1:9")};
    QTimer m_watchdog;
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

}  // namespace
}  // namespace lanpo::qt
