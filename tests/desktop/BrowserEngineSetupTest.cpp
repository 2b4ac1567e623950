// The engine runs from the program's own helper only where that can have its sandbox and the
// user has not chosen another; what the program sets in its environment for the engine is
// put back once the engine has started.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <ostream>

#include "desktop/BrowserEngineSetup.h"

namespace lanpo::desktop {
namespace {

const QString kHelper = QStringLiteral("/usr/libexec/lanpo-musicbox/lanpo-engine-process");

struct ChoiceCase {
    const char* name;
    EngineProcessFacts facts;
    bool ownHelper;
};

std::ostream& operator<<(std::ostream& out, const ChoiceCase& c) { return out << c.name; }

class EngineProcessChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(EngineProcessChoiceTest, TakesTheOwnHelperOnlyWhereItCanRun) {
    EXPECT_EQ(engineProcessFor(GetParam().facts), GetParam().ownHelper ? kHelper : QString());
}

INSTANTIATE_TEST_SUITE_P(
    Facts, EngineProcessChoiceTest,
    testing::Values(
        ChoiceCase{"user namespaces free", {.helper = kHelper}, true},
        ChoiceCase{"confined, as root: no sandbox",
                   {.runsAsRoot = true, .userNamespacesNeedProfile = true, .helper = kHelper},
                   true},
        ChoiceCase{"confined, as a user: Qt's profiled helper",
                   {.userNamespacesNeedProfile = true, .helper = kHelper},
                   false},
        ChoiceCase{"the user's own helper", {.userChoseOne = true, .helper = kHelper}, false},
        ChoiceCase{"no helper built", {}, false}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::to_string(info.index); });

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
