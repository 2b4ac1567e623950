// What the program sets in its environment for the engine is put back once the engine has
// started.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QVersionNumber>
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

struct ScriptEngineCase {
    QVersionNumber engine;
    const char* flags;
};

void PrintTo(const ScriptEngineCase& c, std::ostream* os) {
    *os << c.engine.toString().toStdString();
}

class ScriptEngineFlagsTest : public testing::TestWithParam<ScriptEngineCase> {};

// Each release's script engine gets the idle collection's trigger by the name it knows: the
// other name is an error on its start and leaves the page's collections as they were.
TEST_P(ScriptEngineFlagsTest, NameTheTriggerAsTheEnginesScriptEngineKnowsIt) {
    EXPECT_EQ(scriptEngineFlags(GetParam().engine), QByteArray(GetParam().flags));
}

INSTANTIATE_TEST_SUITE_P(
    Releases, ScriptEngineFlagsTest,
    testing::Values(
        ScriptEngineCase{{6, 4, 2}, R"(--js-flags="--gc-global --scavenge-task-trigger=10")"},
        ScriptEngineCase{{6, 7, 3}, R"(--js-flags="--gc-global --scavenge-task-trigger=10")"},
        ScriptEngineCase{{6, 8}, R"(--js-flags="--gc-global --minor-gc-task-trigger=10")"},
        ScriptEngineCase{{6, 8, 2}, R"(--js-flags="--gc-global --minor-gc-task-trigger=10")"},
        ScriptEngineCase{{6, 9, 1}, R"(--js-flags="--gc-global --minor-gc-task-trigger=10")"}));

// The client passes the flags of the Qt release it runs with, not of the one it was built with.
TEST(EngineEnvironmentTest, CarriesTheRunningReleasesScriptEngineFlags) {
    prepareBrowserEngine();
    const QByteArray expected =
        scriptEngineFlags(QVersionNumber::fromString(QString::fromLatin1(qVersion())));
    EXPECT_TRUE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains(expected));
    restoreEnvironmentAfterEngineStart();
}

}  // namespace
}  // namespace lanpo::desktop
