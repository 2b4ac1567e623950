// Commands from outside the program (a desktop entry's action handed over by a later start)
// on the real Qt platform: kept while the program starts, run as menu choices of their
// window once its event loop runs, in the order they came, each on a later turn than the
// request, and dropped once the program is ending.

#include <QCoreApplication>
#include <QTimer>
#include <string>
#include <vector>

#include "QtPlatformFixture.h"

namespace lanpo::qt {
namespace {

class RecordingMain : public WindowEvents {
public:
    void onCreated() override {
        if (whenCreated) whenCreated();
    }
    void onMenuSelected(std::string_view item) override {
        chosen.emplace_back(item);
        if (whenChosen) whenChosen();
    }

    std::vector<std::string> chosen;
    std::function<void()> whenCreated;
    std::function<void()> whenChosen;
};

using OutsideCommands = QtPlatformFixture;

TEST_F(OutsideCommands, WaitForTheStartUpThenRunInTheirOrder) {
    RecordingMain main;
    m_platform.setWindowEvents(WindowId::Main, &main);
    m_platform.requestMenuCommand(WindowId::Main, "关于我们");  // before the window exists
    main.whenCreated = [&] {
        m_platform.requestMenuCommand(WindowId::Main, "更新升级");
        // The start-up's waits dispatch events: the commands wait on.
        QCoreApplication::processEvents();
    };
    m_platform.loadWindow(WindowId::Main, std::nullopt, false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(main.chosen.empty());

    std::size_t chosenRightAfterRequest = 0;
    main.whenChosen = [&] {
        if (main.chosen.size() == 1) {
            // Asked from inside a command: it runs later, not inside the request.
            m_platform.requestMenuCommand(WindowId::Main, "退出系统");
            chosenRightAfterRequest = main.chosen.size();
        } else if (main.chosen.size() == 3) {
            QTimer::singleShot(0, [this] { m_platform.destroyWindow(WindowId::Main); });
        }
    };
    m_platform.runEventLoop();

    EXPECT_EQ(chosenRightAfterRequest, 1u);
    EXPECT_EQ(main.chosen, (std::vector<std::string>{"关于我们", "更新升级", "退出系统"}));
}

TEST_F(OutsideCommands, AreDroppedOnceTheProgramIsEnding) {
    RecordingMain main;
    m_platform.setWindowEvents(WindowId::Main, &main);
    m_platform.loadWindow(WindowId::Main, std::nullopt, false);
    m_platform.requestMenuCommand(WindowId::Main, "关于我们");
    m_platform.endProgram(0);
    m_platform.requestMenuCommand(WindowId::Main, "更新升级");
    m_platform.runEventLoop();
    QCoreApplication::processEvents();
    EXPECT_TRUE(main.chosen.empty());
}

}  // namespace
}  // namespace lanpo::qt
