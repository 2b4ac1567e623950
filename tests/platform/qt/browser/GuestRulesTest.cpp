// The rules that keep a page a guest: the user's press lets the page do one thing outside
// itself for a few seconds; the window shows the service's site and hands other sites to the
// desktop's browser only on a press; dialogs in a row without a press are cut off.

#include <gtest/gtest.h>

#include <QUrl>
#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/qt/browser/DialogStreak.h"
#include "platform/qt/browser/NavigationRule.h"
#include "platform/qt/browser/UserActivation.h"

namespace lanpo::qt::browser {
namespace {

// --- the user's hand ---

struct ActivationCase {
    const char* what;
    std::vector<std::int64_t> pressesMs;  // when the user pressed
    std::vector<std::int64_t> asksMs;     // when the page asked to do something outside
    std::vector<bool> granted;
};

std::ostream& operator<<(std::ostream& out, const ActivationCase& c) { return out << c.what; }

class UserActivationTest : public testing::TestWithParam<ActivationCase> {};

TEST_P(UserActivationTest, OnePressLetsThePageDoOneThingForAFewSeconds) {
    const ActivationCase& c = GetParam();
    // Presses and asks are merged in time order. Before each ask, every press at or before its
    // time is delivered, so a press in the same millisecond as the ask counts.
    UserActivation activation;
    std::vector<bool> granted;
    std::size_t press = 0;
    for (const std::int64_t ask : c.asksMs) {
        while (press < c.pressesMs.size() && c.pressesMs[press] <= ask) {
            activation.userActed(c.pressesMs[press++]);
        }
        // isActive only looks and must agree with consume, which answers and also uses up the
        // grant. With a press at 100, the ask at 150 is granted and consumed, and the ask at 160
        // then finds nothing.
        const bool active = activation.isActive(ask);
        const bool used = activation.consume(ask);
        EXPECT_EQ(active, used) << "at " << ask;
        granted.push_back(used);
    }
    EXPECT_EQ(granted, c.granted);
}

// With a press at 1000, an ask at 6000 (5000 ms later) is granted and one at 6001 is not. Two
// presses at 100 and 110 before an ask still grant only one thing.
INSTANTIATE_TEST_SUITE_P(
    Presses, UserActivationTest,
    testing::Values(
        ActivationCase{"a timer without any press", {}, {0, 500, 1000}, {false, false, false}},
        ActivationCase{"a press, then one window", {100}, {150}, {true}},
        ActivationCase{"a press lets one thing through, not two", {100}, {150, 160}, {true, false}},
        ActivationCase{"each press lets one through",
                       {100, 300},
                       {150, 160, 310, 320},
                       {true, false, true, false}},
        ActivationCase{"two presses before an ask are one", {100, 110}, {150, 160}, {true, false}},
        ActivationCase{"good until five seconds after the press", {1000}, {6000}, {true}},
        ActivationCase{"gone after five seconds", {1000}, {6001}, {false}},
        ActivationCase{"a clock that went back counts nothing", {1000}, {999}, {false}}));

// --- navigation ---

struct NavigationCase {
    const char* what;
    NavigationAsked asked;
    NavigationVerdict verdict;
};

std::ostream& operator<<(std::ostream& out, const NavigationCase& c) { return out << c.what; }

class NavigationRuleTest : public testing::TestWithParam<NavigationCase> {};

TEST_P(NavigationRuleTest, TheWindowShowsTheServicesSiteAndNothingElse) {
    // Fields left out of each designated initializer below take NavigationAsked's defaults.
    EXPECT_EQ(navigationVerdict(GetParam().asked), GetParam().verdict);
}

const QUrl kOther(QStringLiteral("http://localhost:18080/vorlu"));
// Two addresses on the same port with different hosts; only kOwn is paired with onServiceSite in
// the cases.
const QUrl kOwn(QStringLiteral("http://127.0.0.1:18080/app/vorlu/index.asp"));

// The service site and the client's own loads are loaded with or without a press, and so is
// anything in a frame that is not the main one. Another site reaches the desktop's browser only
// with userActive. File and custom schemes are refused even with a press.
INSTANTIATE_TEST_SUITE_P(
    Navigations, NavigationRuleTest,
    testing::Values(
        NavigationCase{"the site, by itself",
                       {.address = kOwn, .onServiceSite = true},
                       NavigationVerdict::Load},
        NavigationCase{"the site, on a press",
                       {.address = kOwn, .onServiceSite = true, .userActive = true},
                       NavigationVerdict::Load},
        NavigationCase{"the client's own load of anything",
                       {.address = QUrl(QStringLiteral("data:text/html,x")), .clientsOwn = true},
                       NavigationVerdict::Load},
        NavigationCase{"a frame loads what it likes, inside the page",
                       {.address = kOther, .mainFrame = false},
                       NavigationVerdict::Load},
        NavigationCase{"another site on a press goes to the desktop's browser",
                       {.address = kOther, .userActive = true},
                       NavigationVerdict::OpenInDesktopBrowser},
        NavigationCase{"another site without a press is refused",
                       {.address = kOther},
                       NavigationVerdict::Refuse},
        NavigationCase{"a file on a press is refused",
                       {.address = QUrl(QStringLiteral("file:///etc/passwd")), .userActive = true},
                       NavigationVerdict::Refuse},
        NavigationCase{"a custom scheme on a press is refused",
                       {.address = QUrl(QStringLiteral("lanpo://open")), .userActive = true},
                       NavigationVerdict::Refuse}));

// --- dialogs in a row ---

// 'd' a dialog the page asks for, 'p' a press in the page, 'l' a load the user or the
// client asked for; `shown` says, dialog by dialog, whether it was shown.
struct StreakCase {
    const char* what;
    const char* events;
    std::vector<bool> shown;
};

std::ostream& operator<<(std::ostream& out, const StreakCase& c) { return out << c.what; }

class DialogStreakTest : public testing::TestWithParam<StreakCase> {};

TEST_P(DialogStreakTest, APageGetsThreeDialogsInARowThenNoMoreUntilItLoads) {
    DialogStreak streak;
    std::vector<bool> shown;
    // Events are fed in string order, and only 'd' adds an entry to shown.
    for (const char* event = GetParam().events; *event != '\0'; ++event) {
        if (*event == 'd') shown.push_back(streak.admit());
        if (*event == 'p') streak.userActed();
        if (*event == 'l') streak.pageLoaded();
    }
    EXPECT_EQ(shown, GetParam().shown);
}

// In "ddpddd" the press resets the count after two, so the next three are all shown. In "ddddpd"
// the fourth is cut off and a later press does not lift that; only a load does, as "ddddldd"
// shows.
INSTANTIATE_TEST_SUITE_P(
    Streaks, DialogStreakTest,
    testing::Values(
        StreakCase{"three in a row are shown, the rest are not",
                   "ddddd",
                   {true, true, true, false, false}},
        StreakCase{"each after a press is shown", "pdpdpdpdpd", {true, true, true, true, true}},
        StreakCase{"a press between restarts the count", "ddpddd", {true, true, true, true, true}},
        StreakCase{"a silenced page stays silenced after a press",
                   "ddddpd",
                   {true, true, true, false, false}},
        StreakCase{"a load lifts the silence", "ddddldd", {true, true, true, false, true, true}}));

}  // namespace
}  // namespace lanpo::qt::browser
