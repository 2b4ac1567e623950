// The tray icons on QSystemTrayIcon: each reports the pointer's actions as its window's
// operation codes, decodes its picture only when it changes, and an icon taken away while a
// tray handler runs outlives that handler: on X11 the handler (and its menu) runs inside
// the icon's own window, which hiding or deleting the icon destroys at once.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/WindowEvents.h"
#include "platform/qt/images/ImageLoading.h"
#include "platform/qt/tray/TrayIcons.h"
#include "ui/Definitions.h"

namespace lanpo::qt::tray {
namespace {

struct Activation {
    WindowId window;
    int code;
    bool operator==(const Activation&) const = default;
};

// A nested loop that runs until `during` has run and one more turn has passed: a tray
// menu, or the dialog one of its commands opens.
void runNestedLoop(const std::function<void()>& during = [] {}) {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        during();
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    loop.exec();
}

// What a return to the event loop runs first: the calls queued for its next turn.
void takeTurn() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }

void deleteWhatWaitsForDeletion() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class TrayIconsTest : public ::testing::Test {
protected:
    void TearDown() override {
        m_icons.removeAll();
        deleteWhatWaitsForDeletion();
    }

    QSystemTrayIcon& shown(WindowId window, const Bytes& iconFile = {}) {
        m_icons.set(window, iconFile.empty() ? m_programIcon : iconFile, "澜珀音乐盒");
        takeTurn();
        return *m_icons.icon(window);
    }

    const Bytes m_programIcon = images::readResource(":/assets/program-icon.ico");
    const Bytes m_updaterIcon = images::readResource(":/assets/updater-icon.ico");
    std::vector<Activation> m_reported;
    std::function<void(WindowId)> m_handler = [](WindowId) {};
    // An XEmbed tray whatever the session bus of the machine running the tests has.
    TrayIcons m_icons{ui::definition,
                      [this](WindowId window, int code) {
                          m_reported.push_back({window, code});
                          m_handler(window);
                      },
                      {},
                      [] { return TrayHost{.kind = TrayHostKind::XEmbed}; }};
};

struct ReasonCase {
    const char* name;
    QSystemTrayIcon::ActivationReason reason;
    int code;  // 0: no event
};

void PrintTo(const ReasonCase& reasonCase, std::ostream* out) { *out << reasonCase.name; }

class TrayActivation : public TrayIconsTest, public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(TrayActivation, ReportsTheOperationCodeForTheIconsOwnWindow) {
    shown(WindowId::Main);
    QSystemTrayIcon& updater = shown(WindowId::Updater, m_updaterIcon);

    emit updater.activated(GetParam().reason);

    std::vector<Activation> expected;
    if (GetParam().code != 0) expected.push_back({WindowId::Updater, GetParam().code});
    EXPECT_EQ(m_reported, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, TrayActivation,
    ::testing::Values(ReasonCase{"leftClick", QSystemTrayIcon::Trigger, ::lanpo::tray::kLeftClick},
                      ReasonCase{"leftDoubleClick", QSystemTrayIcon::DoubleClick,
                                 ::lanpo::tray::kLeftDoubleClick},
                      ReasonCase{"rightClick", QSystemTrayIcon::Context,
                                 ::lanpo::tray::kMenuRequest},
                      ReasonCase{"middleClick", QSystemTrayIcon::MiddleClick, 0},
                      ReasonCase{"unknown", QSystemTrayIcon::Unknown, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The updater sets its icon once a second with a new tooltip: the same file must not be
// decoded again each time.
TEST_F(TrayIconsTest, DecodesThePictureOnlyWhenTheFileChanges) {
    QSystemTrayIcon& icon = shown(WindowId::Updater, m_updaterIcon);
    const qint64 firstPicture = icon.icon().cacheKey();

    m_icons.set(WindowId::Updater, m_updaterIcon, "下载中 42%");
    EXPECT_EQ(icon.toolTip(), QStringLiteral("下载中 42%"));
    EXPECT_EQ(icon.icon().cacheKey(), firstPicture);

    m_icons.set(WindowId::Updater, m_programIcon, "下载中 42%");
    EXPECT_NE(icon.icon().cacheKey(), firstPicture);
    EXPECT_TRUE(icon.isVisible());
}

// The program's first icon is set right before the splash is shown, which must not wait for
// the tray: the icon is made on the next turn, showing what was set last.
TEST_F(TrayIconsTest, AWindowsFirstIconIsMadeOnTheNextTurnWithWhatWasSetLast) {
    m_icons.set(WindowId::Main, m_programIcon, "澜珀音乐盒");
    m_icons.set(WindowId::Main, m_updaterIcon, "下载中 1%");
    EXPECT_EQ(m_icons.icon(WindowId::Main), nullptr);
    m_icons.showMessage(WindowId::Main, "title", "text");  // nothing to show it yet

    takeTurn();
    const QSystemTrayIcon* icon = m_icons.icon(WindowId::Main);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->toolTip(), QStringLiteral("下载中 1%"));
    EXPECT_EQ(icon->icon().pixmap(16).toImage(),
              images::iconFromIcoBytes(m_updaterIcon).pixmap(16).toImage());
}

// A window that ends before its icon's turn leaves nothing in the tray.
TEST_F(TrayIconsTest, AnIconTakenAwayBeforeItsTurnIsNeverMade) {
    m_icons.set(WindowId::Main, m_programIcon, "澜珀音乐盒");
    m_icons.remove(WindowId::Main);
    takeTurn();
    EXPECT_EQ(m_icons.icon(WindowId::Main), nullptr);
}

// A late event of an icon that was taken away must not reach the handlers of its ended
// window.
TEST_F(TrayIconsTest, AnIconTakenAwayReportsNothing) {
    const QPointer<QSystemTrayIcon> icon = &shown(WindowId::Main);
    m_icons.remove(WindowId::Main);
    ASSERT_FALSE(icon.isNull());

    emit icon->activated(QSystemTrayIcon::Trigger);

    EXPECT_TRUE(m_reported.empty());
    EXPECT_EQ(m_icons.icon(WindowId::Main), nullptr);
    deleteWhatWaitsForDeletion();
    EXPECT_TRUE(icon.isNull());
}

// The tray menu's exit command ends MainWindow (and its icon) from inside the icon's own
// handler; the handler then still runs a nested loop (the exit confirmation).
TEST_F(TrayIconsTest, AnIconEndedFromItsOwnMenuLivesUntilItsHandlerReturns) {
    const QPointer<QSystemTrayIcon> icon = &shown(WindowId::Main);
    bool aliveInItsHandler = false;
    m_handler = [&](WindowId) {
        runNestedLoop([&] { m_icons.remove(WindowId::Main); });
        runNestedLoop();
        aliveInItsHandler = !icon.isNull();
    };

    emit icon->activated(QSystemTrayIcon::Context);

    EXPECT_TRUE(aliveInItsHandler);
    EXPECT_EQ(m_icons.icon(WindowId::Main), nullptr);
    deleteWhatWaitsForDeletion();
    EXPECT_TRUE(icon.isNull());
}

// While MainWindow's tray menu is open the updater's icon is clicked, and its handler ends
// MainWindow: the icon waits for the outermost handler, its own, not just the inner one.
TEST_F(TrayIconsTest, AnIconEndedByAnotherIconsHandlerWaitsForTheOutermostHandler) {
    const QPointer<QSystemTrayIcon> mainIcon = &shown(WindowId::Main);
    QSystemTrayIcon& updaterIcon = shown(WindowId::Updater, m_updaterIcon);
    bool aliveInItsHandler = false;
    m_handler = [&](WindowId window) {
        if (window == WindowId::Updater) {
            m_icons.remove(WindowId::Main);
            return;
        }
        runNestedLoop([&] { emit updaterIcon.activated(QSystemTrayIcon::Trigger); });
        runNestedLoop();
        aliveInItsHandler = !mainIcon.isNull();
    };

    emit mainIcon->activated(QSystemTrayIcon::Context);

    EXPECT_TRUE(aliveInItsHandler);
    deleteWhatWaitsForDeletion();
    EXPECT_TRUE(mainIcon.isNull());
}

struct MenuRuleCase {
    const char* name;
    TrayHost host;
    bool exportsMenu;       // the icon carries the command menu for the host
    bool leavesMenuToHost;  // a request for the item's own menu opens none
};

void PrintTo(const MenuRuleCase& ruleCase, std::ostream* out) { *out << ruleCase.name; }

class TrayMenuRule : public ::testing::TestWithParam<MenuRuleCase> {
protected:
    void TearDown() override {
        m_icons.removeAll();
        deleteWhatWaitsForDeletion();
    }

    std::vector<std::string> m_chosen;
    TrayIcons m_icons{ui::definition, [](WindowId, int) {},
                      [this](WindowId, std::string_view item) { m_chosen.emplace_back(item); },
                      [] { return GetParam().host; }};
};

// Every StatusNotifier host gets the command menu to draw; the skinned menu still answers a
// host's request for the item's own menu where the client can place it at the pointer.
TEST_P(TrayMenuRule, ExportsTheCommandMenuOnEveryStatusNotifierHost) {
    m_icons.set(WindowId::Main, images::readResource(":/assets/program-icon.ico"), "澜珀音乐盒");
    takeTurn();
    QSystemTrayIcon& icon = *m_icons.icon(WindowId::Main);

    EXPECT_EQ(m_icons.carriesHostMenu(WindowId::Main), GetParam().exportsMenu);
    EXPECT_EQ(m_icons.leavesMenuToHost(WindowId::Main), GetParam().leavesMenuToHost);
    if (!GetParam().exportsMenu) {
        EXPECT_EQ(icon.contextMenu(), nullptr);
        return;
    }
    ASSERT_NE(icon.contextMenu(), nullptr);
    const WindowDefinition& main = ui::definition(WindowId::Main);
    std::vector<std::string> commands;
    for (const MenuItem& item : main.control(main.trayMenu)->menu) {
        if (item.caption != "-") commands.emplace_back(item.caption);
    }
    std::vector<QAction*> entries;
    for (QAction* action : icon.contextMenu()->actions()) {
        if (!action->isSeparator()) entries.push_back(action);
    }
    ASSERT_EQ(entries.size(), commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(entries[i]->text().toStdString(), commands[i]);
        EXPECT_FALSE(entries[i]->icon().isNull()) << commands[i];
    }

    // A chosen entry reports its caption, once the host's call has had its answer.
    entries.back()->trigger();
    EXPECT_TRUE(m_chosen.empty());
    runNestedLoop();
    EXPECT_EQ(m_chosen, std::vector<std::string>{commands.back()});
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, TrayMenuRule,
    ::testing::Values(MenuRuleCase{"xembed", TrayHost{.kind = TrayHostKind::XEmbed}, false, false},
                      MenuRuleCase{"statusNotifierOnX11",
                                   TrayHost{.kind = TrayHostKind::StatusNotifier,
                                            .menuInHost = true,
                                            .ownMenuAtPointer = true},
                                   true, false},
                      MenuRuleCase{"statusNotifierOnWayland",
                                   TrayHost{.kind = TrayHostKind::StatusNotifier,
                                            .menuInHost = true,
                                            .ownMenuAtPointer = false},
                                   true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lanpo::qt::tray
