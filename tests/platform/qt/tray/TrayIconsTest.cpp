// The tray icons on QSystemTrayIcon: each reports the pointer's actions as its window's
// operation codes, decodes its picture only when it changes, and an icon taken away while a
// tray handler runs outlives that handler: on X11 the handler (and its menu) runs inside
// the icon's own window, which hiding or deleting the icon destroys at once.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <ostream>
#include <vector>

#include "platform/WindowEvents.h"
#include "platform/qt/images/ImageLoading.h"
#include "platform/qt/tray/TrayIcons.h"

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
        return *m_icons.icon(window);
    }

    const Bytes m_programIcon = images::readResource(":/assets/program-icon.ico");
    const Bytes m_updaterIcon = images::readResource(":/assets/updater-icon.ico");
    std::vector<Activation> m_reported;
    std::function<void(WindowId)> m_handler = [](WindowId) {};
    // An XEmbed tray whatever the session bus of the machine running the tests has.
    TrayIcons m_icons{[this](WindowId window, int code) {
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

}  // namespace
}  // namespace lanpo::qt::tray
