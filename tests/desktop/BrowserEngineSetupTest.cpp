// What the program sets in its environment for the engine is put back once the engine has
// started.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <ostream>

#include "desktop/BrowserEngineSetup.h"

namespace lanpo::desktop {
namespace {

// A variable the user had set comes back with the user's value, one that was unset goes.
TEST(EngineEnvironmentTest, IsPutBackAsItWasOnceTheEngineHasStarted) {
    qputenv("QT_XCB_GL_INTEGRATION", "xcb_egl");
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");

    prepareBrowserEngine();
    EXPECT_EQ(qgetenv("QT_XCB_GL_INTEGRATION"), QByteArray("none"));
    EXPECT_TRUE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--renderer-process-limit=1"));

    restoreEnvironmentAfterEngineStart();
    EXPECT_EQ(qgetenv("QT_XCB_GL_INTEGRATION"), QByteArray("xcb_egl"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"));

    // Once put back, a later call changes nothing.
    qputenv("QT_XCB_GL_INTEGRATION", "glx");
    restoreEnvironmentAfterEngineStart();
    EXPECT_EQ(qgetenv("QT_XCB_GL_INTEGRATION"), QByteArray("glx"));
    qunsetenv("QT_XCB_GL_INTEGRATION");
}

}  // namespace
}  // namespace lanpo::desktop
