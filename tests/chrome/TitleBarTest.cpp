// The painted title bar: the four colour effects and how they stack, which points count as
// which button, and what sequences of mouse events leave in the four flags and on the canvas.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

#include "FakePlatform.h"
#include "chrome/ColorEffects.h"
#include "chrome/TitleBar.h"
#include "chrome/TitleBarGeometry.h"
#include "chrome/TitleBarState.h"
#include "ui/MainWindowNames.h"

namespace lanpo::test {
namespace {

using enum chrome::ButtonEffect;

// --- colour effects -----------------------------------------------------------------------

struct EffectCase {
    const char* name;
    // Applied left to right, each result feeding the next; an empty list leaves the colour
    // unchanged.
    std::vector<chrome::ButtonEffect> effects;  // applied in this order
    ColorRef before;
    ColorRef after;
};

void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }

class ColorEffectTable : public ::testing::TestWithParam<EffectCase> {};

TEST_P(ColorEffectTable, RecoloursAndStacks) {
    ColorRef color = GetParam().before;
    for (const chrome::ButtonEffect effect : GetParam().effects)
        color = chrome::applyColorEffect(effect, color);
    // std::hex prints the raw 0x00BBGGRR values, so a mismatch in one channel can be read off its
    // byte.
    EXPECT_EQ(color, GetParam().after) << std::hex << color << " != " << GetParam().after;
}

// The deltas these cases pin down, each clamped to 0..255: MinimiseHover adds 50 to all three
// channels, MinimisePressed subtracts 50 from all three, CloseHover adds 75 to red only, and
// ClosePressed adds 125 to blue only. Clamping makes them lossy: red 230 hovered becomes 255, then
// pressed becomes 205, not 230.
INSTANTIATE_TEST_SUITE_P(
    Effects, ColorEffectTable,
    ::testing::Values(
        // Worked values: a channel at 230 and one at 30, hover then press.
        EffectCase{"MinimiseHoverClampsAt255",
                   {chrome::ButtonEffect::MinimiseHover},
                   chrome::composeColor(230, 30, 230),
                   chrome::composeColor(255, 80, 255)},
        EffectCase{"MinimisePressAfterHover",
                   {chrome::ButtonEffect::MinimiseHover, chrome::ButtonEffect::MinimisePressed},
                   chrome::composeColor(230, 30, 30),
                   chrome::composeColor(205, 30, 30)},
        EffectCase{"MinimisePressClampsAt0",
                   {chrome::ButtonEffect::MinimisePressed},
                   chrome::composeColor(20, 50, 51),
                   chrome::composeColor(0, 0, 1)},
        EffectCase{"MinimiseHoverTwice",
                   {chrome::ButtonEffect::MinimiseHover, chrome::ButtonEffect::MinimiseHover},
                   chrome::composeColor(100, 0, 160),
                   chrome::composeColor(200, 100, 255)},
        EffectCase{"CloseHoverOnlyRed",
                   {chrome::ButtonEffect::CloseHover},
                   chrome::composeColor(0, 96, 192),
                   chrome::composeColor(75, 96, 192)},
        EffectCase{"ClosePressAfterHover",
                   {chrome::ButtonEffect::CloseHover, chrome::ButtonEffect::ClosePressed},
                   chrome::composeColor(0, 96, 192),
                   chrome::composeColor(75, 96, 255)},
        EffectCase{"CloseHoverClampsRed",
                   {chrome::ButtonEffect::CloseHover},
                   chrome::composeColor(200, 255, 0),
                   chrome::composeColor(255, 255, 0)},
        EffectCase{"ClosePressOnlyBlue",
                   {chrome::ButtonEffect::ClosePressed},
                   chrome::composeColor(255, 255, 100),
                   chrome::composeColor(255, 255, 225)},
        // The layout is 0x00BBGGRR: red in the low byte.
        EffectCase{"RedIsTheLowByte", {chrome::ButtonEffect::CloseHover}, 0x00C06000, 0x00C0604B},
        EffectCase{
            "BlueIsTheThirdByte", {chrome::ButtonEffect::ClosePressed}, 0x00106000, 0x008D6000},
        EffectCase{"NoEffect", {}, 0x00123456, 0x00123456}),
    [](const auto& info) { return std::string(info.param.name); });

// --- hot areas ----------------------------------------------------------------------------

struct HotCase {
    int x;
    int y;
    // Empty when the point is over neither button.
    std::optional<chrome::TitleBarButton> button;
};

void PrintTo(const HotCase& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ")"; }

class HotAreaTable : public ::testing::TestWithParam<HotCase> {};

TEST_P(HotAreaTable, FindsTheButtonUnderThePointer) {
    EXPECT_EQ(chrome::hotButton(GetParam().x, GetParam().y), GetParam().button);
}

constexpr auto kMin = chrome::TitleBarButton::Minimise;
constexpr auto kClose = chrome::TitleBarButton::Close;

// The boundaries these cases fix: minimise covers x 466 to 491 and close covers 492 to 529, both
// for y up to 19 with no lower limit, so y = -1 and y = -4000 still hit. x 465, x 530, y 20 and
// points left of the buttons hit nothing.
INSTANTIATE_TEST_SUITE_P(Points, HotAreaTable,
                         ::testing::Values(HotCase{465, 5, std::nullopt}, HotCase{466, 5, kMin},
                                           HotCase{490, 5, kMin},
                                           HotCase{491, 5, kMin},  // shared column
                                           HotCase{492, 5, kClose}, HotCase{529, 19, kClose},
                                           HotCase{530, 5, std::nullopt}, HotCase{478, 19, kMin},
                                           HotCase{478, 20, std::nullopt}, HotCase{478, -1, kMin},
                                           HotCase{510, -4000, kClose},
                                           HotCase{535, 1, std::nullopt},
                                           HotCase{200, 10, std::nullopt}));

// --- mouse events on the canvas -----------------------------------------------------------

struct MouseStep {
    MouseEvent kind;
    int x;
    int y;
};

// Shorthands that build one mouse event at a point given in logical title-bar coordinates,
// whatever the canvas scale.
MouseStep moveTo(int x, int y) { return {MouseEvent::Move, x, y}; }
MouseStep press(int x, int y) { return {MouseEvent::LeftDown, x, y}; }
MouseStep release(int x, int y) { return {MouseEvent::LeftUp, x, y}; }

using Flags = std::array<int, 4>;  // minHover, closeHover, minPressed, closePressed
using Look = std::vector<chrome::ButtonEffect>;

// One event sequence and what it must leave behind: the four flags in the order Flags names them,
// the effects stacked on each button's area, and how many system moves of the main window it
// started (0 unless given).
struct SequenceCase {
    const char* name;
    std::vector<MouseStep> steps;
    Flags flags;
    Look minimiseLook;
    Look closeLook;
    int windowMoves = 0;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

// A title bar whose colours show every effect and every repetition of one: red close to
// the top (230 to 254, so that hover and press do not cancel out), green low (so that a
// second hover differs from one). At scale 2 (a high-density screen) the canvas holds four
// pixels of different colours for each logical one.
class TitleBarFixture : public FakePlatformTest {
protected:
    // Device pixels per logical pixel on the fake canvas. It is 1 here; the parameterised
    // sequences override it to run each case at both 1 and 2.
    virtual int canvasScale() const { return 1; }

    // Marks the main window loaded and installs a canvas of 536 x 53 logical pixels under the
    // title bar's name. It fills the canvas with a pattern and captures that as the background
    // that restores and expectLooks compare against.
    void SetUp() override {
        FakePlatformTest::SetUp();
        fake.loaded.insert(WindowId::Main);
        fake.canvases.insert_or_assign(std::string(ui::main_window::kTitleBar),
                                       FakeCanvas(536, 53, 0, canvasScale()));
        FakeCanvas& canvas = fake.canvases.at(std::string(ui::main_window::kTitleBar));
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                // Red in 230..254 keeps hover-then-press visible (240 → 255 → 205), green in 0..99
                // stays below the clamp after two minimise hovers (99 → 199), and blue 100 + y
                // differs per row. Example: at (25, 0) red wraps back to 230.
                canvas.at(x, y) =
                    chrome::composeColor(230 + (x + y) % 25, (x * 3 + y) % 100, 100 + y);
            }
        }
        // Taken after the fill, so that the snapshot holds the pattern rather than an empty
        // canvas.
        canvas.captureAsBackground();
    }

    void run(const std::vector<MouseStep>& steps) {
        for (const MouseStep& step : steps) chrome::onTitleBarMouse(step.kind, step.x, step.y);
    }

    // Reads the four global flags of the title-bar code in the order Flags names them.
    static Flags flags() {
        return {chrome::g_minBtnHover, chrome::g_closeBtnHover, chrome::g_minBtnPressed,
                chrome::g_closeBtnPressed};
    }

    // Every pixel of the canvas against the background with the two looks painted on the
    // effect areas. The columns the buttons share always show their normal look.
    void expectLooks(const Look& minimise, const Look& close) {
        // Walks every device pixel, maps it to logical (lx, ly) by dividing by the scale, and
        // expects the background with the look's effects applied in order. The effect areas are
        // rows 1 to 18, with minimise columns 466 to 489 and close columns 492 to 528. These are
        // narrower than the hot areas, so columns 490, 491 and 529 and rows 0 and 19 always keep
        // the background.
        FakeCanvas& canvas = fake.canvases.at(std::string(ui::main_window::kTitleBar));
        int mismatches = 0;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                ColorRef expected = canvas.backgroundAt(x, y);
                const int lx = x / canvas.scale(), ly = y / canvas.scale();
                const bool rows = ly >= 1 && ly <= 18;
                const Look* look = rows && lx >= 466 && lx <= 489   ? &minimise
                                   : rows && lx >= 492 && lx <= 528 ? &close
                                                                    : nullptr;
                if (look != nullptr) {
                    for (const chrome::ButtonEffect effect : *look) {
                        expected = chrome::applyColorEffect(effect, expected);
                    }
                }
                // Every mismatch is counted, but only the first three are reported, so a wholly
                // wrong canvas does not flood the output.
                if (canvas.at(x, y) != expected && ++mismatches <= 3) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex
                                  << canvas.at(x, y) << " instead of " << expected;
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
    }

    // Each press outside both buttons logs one beginSystemMove(MainWindow), and this counts those
    // entries.
    int windowMoves() const {
        return static_cast<int>(
            std::count(fake.log.begin(), fake.log.end(), "beginSystemMove(MainWindow)"));
    }
};

// Pairs every SequenceCase with scale 1 and scale 2; the scale reaches SetUp through the
// canvasScale override.
class TitleBarSequences : public TitleBarFixture,
                          public ::testing::WithParamInterface<std::tuple<SequenceCase, int>> {
protected:
    int canvasScale() const override { return std::get<1>(GetParam()); }
};

TEST_P(TitleBarSequences, LeaveFlagsAndLooks) {
    const SequenceCase& c = std::get<0>(GetParam());
    run(c.steps);
    EXPECT_EQ(flags(), c.flags);
    expectLooks(c.minimiseLook, c.closeLook);
    EXPECT_EQ(windowMoves(), c.windowMoves);
}

// The cases that must paint only once rely on the fixture's colours, since a repeated
// MinimiseHover would add another 50 and the look would stop matching a single effect.
// PressOutsideKeepsHoverFlagsAndMoves shows that a press outside clears the pressed flag and
// restores the close area, while closeHover stays 1 and a move starts.
INSTANTIATE_TEST_SUITE_P(
    Events, TitleBarSequences,
    ::testing::Combine(
        ::testing::Values(
            SequenceCase{"EnterMinimise",
                         {moveTo(478, 10)},
                         {1, 0, 0, 0},
                         {chrome::ButtonEffect::MinimiseHover},
                         {}},
            SequenceCase{"MovingInsideOneButtonPaintsOnce",
                         {moveTo(478, 10), moveTo(480, 12), moveTo(467, 2), moveTo(490, 19)},
                         {1, 0, 0, 0},
                         {chrome::ButtonEffect::MinimiseHover},
                         {}},
            SequenceCase{"Column491IsMinimise",
                         {moveTo(491, 10)},
                         {1, 0, 0, 0},
                         {chrome::ButtonEffect::MinimiseHover},
                         {}},
            SequenceCase{"NegativeYIsInside",
                         {moveTo(510, -7)},
                         {0, 1, 0, 0},
                         {},
                         {chrome::ButtonEffect::CloseHover}},
            SequenceCase{"EnterClose",
                         {moveTo(529, 19)},
                         {0, 1, 0, 0},
                         {},
                         {chrome::ButtonEffect::CloseHover}},
            SequenceCase{"StraightFromMinimiseToClose",
                         {moveTo(478, 10), moveTo(510, 10)},
                         {1, 1, 0, 0},
                         {},
                         {chrome::ButtonEffect::CloseHover}},
            SequenceCase{"AndStraightBackPaintsNothing",
                         {moveTo(478, 10), moveTo(510, 10), moveTo(478, 10)},
                         {1, 1, 0, 0},
                         {},
                         {chrome::ButtonEffect::CloseHover}},
            SequenceCase{"LeavingBothRestoresAndClears",
                         {moveTo(478, 10), moveTo(510, 10), moveTo(300, 10)},
                         {0, 0, 0, 0},
                         {},
                         {}},
            SequenceCase{"BelowTheButtonsIsOutside",
                         {moveTo(478, 10), moveTo(478, 20)},
                         {0, 0, 0, 0},
                         {},
                         {}},
            SequenceCase{
                "PressStacksOnHover",
                {moveTo(478, 10), press(478, 10)},
                {1, 0, 1, 0},
                {chrome::ButtonEffect::MinimiseHover, chrome::ButtonEffect::MinimisePressed},
                {}},
            SequenceCase{
                "PressWithFlagSetPaintsNothing",
                {moveTo(478, 10), press(478, 10), press(480, 11)},
                {1, 0, 1, 0},
                {chrome::ButtonEffect::MinimiseHover, chrome::ButtonEffect::MinimisePressed},
                {}},
            SequenceCase{"PressClose",
                         {moveTo(510, 10), press(510, 10)},
                         {0, 1, 0, 1},
                         {},
                         {chrome::ButtonEffect::CloseHover, chrome::ButtonEffect::ClosePressed}},
            SequenceCase{"PressWithoutHover",
                         {press(510, 10)},
                         {0, 0, 0, 1},
                         {},
                         {chrome::ButtonEffect::ClosePressed}},
            SequenceCase{"PressOutsideKeepsHoverFlagsAndMoves",
                         {moveTo(510, 10), press(510, 10), press(200, 10)},
                         {0, 1, 0, 0},
                         {},
                         {},
                         1},
            SequenceCase{"PressRightOfTheButtonsMoves",
                         {moveTo(478, 10), press(530, 5)},
                         {1, 0, 0, 0},
                         {},
                         {},
                         1},
            SequenceCase{"PressBelowTheButtonsMoves", {press(478, 20)}, {0, 0, 0, 0}, {}, {}, 1},
            // A release restores only the minimise picture: what was painted on the close
            // button stays until the pointer next moves outside both buttons.
            SequenceCase{"ReleaseOutsideAfterPressOnClose",
                         {moveTo(510, 10), press(510, 10), release(300, 10)},
                         {0, 0, 0, 0},
                         {},
                         {CloseHover, chrome::ButtonEffect::ClosePressed}},
            SequenceCase{"ReleaseOutsideAfterPressOnMinimise",
                         {moveTo(478, 10), press(478, 10), release(300, 10)},
                         {0, 0, 0, 0},
                         {},
                         {}},
            SequenceCase{"ReleaseOnMinimise",
                         {moveTo(478, 10), press(478, 10), release(478, 10)},
                         {0, 0, 0, 0},
                         {},
                         {}},
            SequenceCase{"ReleaseOnCloseAfterTheConfirmation",
                         {moveTo(510, 10), press(510, 10), release(510, 10)},
                         {0, 0, 0, 0},
                         {},
                         {}},
            SequenceCase{"HoverAgainAfterARelease",
                         {moveTo(510, 10), press(510, 10), release(300, 10), moveTo(478, 10)},
                         {1, 0, 0, 0},
                         {MinimiseHover},
                         {}}),
        ::testing::Values(1, 2)),
    [](const auto& info) {
        // Gives test names such as EnterMinimise_AtScale2.
        return std::string(std::get<0>(info.param).name) + "_AtScale" +
               std::to_string(std::get<1>(info.param));
    });

// --- what a release does ------------------------------------------------------------------

class TitleBarRelease : public TitleBarFixture {
protected:
    std::vector<std::string> logFrom(std::size_t first) const {
        return {fake.log.begin() + static_cast<std::ptrdiff_t>(first), fake.log.end()};
    }
};

// Pressing and releasing on column 478 and on the shared column 491 both minimise. The minimise
// area (465, 0, 27, 20) is restored first, the main window state is then set to 2, and then both
// areas are restored. The close area (490, 0, 40, 20) overlaps the minimise area at columns 490
// and 491.
TEST_F(TitleBarRelease, OnMinimiseMinimisesThenRestoresBothButtons) {
    for (const int x : {478, 491}) {
        run({moveTo(x, 10), press(x, 10)});
        fake.clearLog();
        run({release(x, 10)});
        EXPECT_EQ(fake.log, (std::vector<std::string>{
                                "restoreRect(465, 0, 27, 20)",
                                "setWindowState(MainWindow, 2)",
                                "restoreRect(465, 0, 27, 20)",
                                "restoreRect(490, 0, 40, 20)",
                            }))
            << "x=" << x;
        // Resets fake.state before the second column, so that pass starts like the first.
        fake.state.clear();
    }
}

TEST_F(TitleBarRelease, OnCloseOpensTheConfirmationWithTheCloseLookKept) {
    Flags flagsWhileOpen{};
    // Runs while the confirmation window is modal. By then all four flags are already 0, but the
    // close area still shows hover plus press. Destroying the window stands for cancelling it.
    fake.whileModal = [&](WindowId window) {
        ASSERT_EQ(window, WindowId::ExitConfirm);
        flagsWhileOpen = flags();
        expectLooks({}, {chrome::ButtonEffect::CloseHover, chrome::ButtonEffect::ClosePressed});
        fake.destroyWindow(WindowId::ExitConfirm);  // cancelled
    };
    run({moveTo(510, 10), press(510, 10)});
    fake.clearLog();
    run({release(510, 10)});
    EXPECT_EQ(flagsWhileOpen, (Flags{0, 0, 0, 0}));
    // After the modal call returns, both areas are restored, and since the confirmation was
    // cancelled the main window keeps its Normal state.
    EXPECT_EQ(fake.log, (std::vector<std::string>{
                            "restoreRect(465, 0, 27, 20)",
                            "loadWindow(ExitConfirmWindow, MainWindow, modal)",
                            "destroyWindow(ExitConfirmWindow)",
                            "restoreRect(465, 0, 27, 20)",
                            "restoreRect(490, 0, 40, 20)",
                        }));
    expectLooks({}, {});
    EXPECT_EQ(flags(), (Flags{0, 0, 0, 0}));
    EXPECT_EQ(fake.windowState(WindowId::Main), WindowState::Normal);
}

TEST_F(TitleBarRelease, OutsideDoesNothingElse) {
    // The press starts a system move and sets no flag; clearing the log afterwards leaves only the
    // releases to check.
    run({press(200, 10)});
    fake.clearLog();
    // Each release logs one restore of the minimise area and nothing else, even with no button
    // pressed or hovered and for a point below the buttons.
    run({release(200, 10), release(478, 25)});
    EXPECT_EQ(fake.log, (std::vector<std::string>{"restoreRect(465, 0, 27, 20)",
                                                  "restoreRect(465, 0, 27, 20)"}));
}

}  // namespace
}  // namespace lanpo::test
