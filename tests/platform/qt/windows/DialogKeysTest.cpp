// Return, keypad Enter and Escape on the windows built from their definitions: which button
// each key clicks, as the handlers see it, sent through the window system to the window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <string>
#include <vector>

#include "platform/WindowEvents.h"
#include "platform/qt/browser/BrowserContext.h"
#include "platform/qt/windows/SkinnedWindow.h"
#include "ui/BrowserTexts.h"
#include "ui/Definitions.h"

namespace lanpo::qt::windows {
namespace {

class ClickRecorder : public WindowEvents {
public:
    void onClicked(std::string_view control) override { clicked.emplace_back(control); }
    std::vector<std::string> clicked;
};

// A shown window and what its handlers were told.
class ShownWindow {
public:
    explicit ShownWindow(WindowId id)
        : m_window(ui::definition(id), nullptr, &m_events, m_browsers) {
        m_window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(m_window.windowHandle(), key, modifiers);
    }

    void mouseClick(const char* control) {
        auto* button = m_window.controlAs<QWidget>(control);
        ASSERT_NE(button, nullptr) << control;
        const QPoint centre = button->geometry().center();
        QTest::mouseClick(m_window.windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
    }

    const std::vector<std::string>& clicked() const { return m_events.clicked; }
    SkinnedWindow& window() { return m_window; }

private:
    ClickRecorder m_events;
    // The dialogs hold no browser; their windows only need something to hand one.
    browser::BrowserContext m_browsers{QStringLiteral("127.0.0.1:9"), ui::browserTexts(), {}};
    SkinnedWindow m_window;
};

struct KeyCase {
    WindowId window;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* clicked;  // nullptr: the key clicks nothing
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << static_cast<int>(c.window) << " key " << std::hex << c.key << " mods " << c.modifiers
        << " -> " << (c.clicked != nullptr ? c.clicked : "nothing");
}

class DialogKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DialogKeys, ClickTheirButton) {
    const KeyCase& c = GetParam();
    ShownWindow shown(c.window);
    shown.key(c.key, c.modifiers);
    const std::vector<std::string> expected =
        c.clicked != nullptr ? std::vector<std::string>{c.clicked} : std::vector<std::string>{};
    EXPECT_EQ(shown.clicked(), expected);
}

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;

INSTANTIATE_TEST_SUITE_P(
    Table, DialogKeys,
    ::testing::Values(
        KeyCase{WindowId::ExitConfirm, Qt::Key_Return, kNone, "图形按钮确定"},
        KeyCase{WindowId::ExitConfirm, Qt::Key_Enter, Qt::KeypadModifier, "图形按钮确定"},
        KeyCase{WindowId::ExitConfirm, Qt::Key_Escape, kNone, "图形按钮1"},
        KeyCase{WindowId::UpdatePrompt, Qt::Key_Return, kNone, "确定图形按钮"},
        KeyCase{WindowId::UpdatePrompt, Qt::Key_Enter, Qt::KeypadModifier, "确定图形按钮"},
        KeyCase{WindowId::UpdatePrompt, Qt::Key_Escape, kNone, "取消图形按钮"},
        KeyCase{WindowId::About, Qt::Key_Return, kNone, "图形按钮关闭"},
        KeyCase{WindowId::About, Qt::Key_Enter, Qt::KeypadModifier, "图形按钮关闭"},
        KeyCase{WindowId::About, Qt::Key_Escape, kNone, "图形按钮关闭"},
        // Chords and other keys are not the dialog's answer.
        KeyCase{WindowId::ExitConfirm, Qt::Key_Return, Qt::ControlModifier, nullptr},
        KeyCase{WindowId::ExitConfirm, Qt::Key_Escape, Qt::ShiftModifier, nullptr},
        // Space presses the focused button: the default one while the window is new.
        KeyCase{WindowId::ExitConfirm, Qt::Key_Space, kNone, "图形按钮确定"},
        KeyCase{WindowId::UpdatePrompt, Qt::Key_Space, kNone, "确定图形按钮"},
        KeyCase{WindowId::ExitConfirm, Qt::Key_F1, kNone, nullptr},
        KeyCase{WindowId::UpdatePrompt, Qt::Key_Tab, kNone, nullptr},
        // A window that names no buttons.
        KeyCase{WindowId::Splash, Qt::Key_Return, kNone, nullptr},
        KeyCase{WindowId::Splash, Qt::Key_Escape, kNone, nullptr}));

// A click never moves the focus, so a mouse click on one button leaves the keys as they were.
struct AfterClickCase {
    WindowId window;
    const char* mouseClicked;
    Qt::Key key;
    const char* keyClicked;
};

void PrintTo(const AfterClickCase& c, std::ostream* os) {
    *os << c.mouseClicked << " then key " << std::hex << c.key;
}

class KeysAfterAMouseClick : public ::testing::TestWithParam<AfterClickCase> {};

TEST_P(KeysAfterAMouseClick, StillClickTheNamedButton) {
    const AfterClickCase& c = GetParam();
    ShownWindow shown(c.window);
    const QWidget* focused = shown.window().focusWidget();
    shown.mouseClick(c.mouseClicked);
    EXPECT_EQ(shown.window().focusWidget(), focused);
    shown.key(c.key);
    EXPECT_EQ(shown.clicked(), (std::vector<std::string>{c.mouseClicked, c.keyClicked}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeysAfterAMouseClick,
    ::testing::Values(
        AfterClickCase{WindowId::ExitConfirm, "图形按钮1", Qt::Key_Return, "图形按钮确定"},
        AfterClickCase{WindowId::ExitConfirm, "图形按钮确定", Qt::Key_Escape, "图形按钮1"},
        AfterClickCase{WindowId::UpdatePrompt, "确定图形按钮", Qt::Key_Escape, "取消图形按钮"},
        AfterClickCase{WindowId::UpdatePrompt, "取消图形按钮", Qt::Key_Return, "确定图形按钮"}));

// Tab and Shift+Tab move between the buttons, left to right, and Space or Return press the
// one they reached.
struct TabCase {
    WindowId window;
    std::vector<Qt::Key> keys;
    const char* clicked;
};

void PrintTo(const TabCase& c, std::ostream* os) {
    *os << c.keys.size() << " keys -> " << c.clicked;
}

class TabbingInDialogs : public ::testing::TestWithParam<TabCase> {};

TEST_P(TabbingInDialogs, PressesTheButtonReached) {
    const TabCase& c = GetParam();
    ShownWindow shown(c.window);
    for (const Qt::Key key : c.keys) shown.key(key);
    EXPECT_EQ(shown.clicked(), std::vector<std::string>{c.clicked});
}

INSTANTIATE_TEST_SUITE_P(
    Table, TabbingInDialogs,
    ::testing::Values(
        TabCase{WindowId::ExitConfirm, {Qt::Key_Tab, Qt::Key_Space}, "图形按钮1"},
        TabCase{WindowId::ExitConfirm, {Qt::Key_Tab, Qt::Key_Return}, "图形按钮1"},
        TabCase{
            WindowId::ExitConfirm, {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return}, "图形按钮确定"},
        TabCase{WindowId::ExitConfirm, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space}, "图形按钮确定"},
        TabCase{WindowId::UpdatePrompt, {Qt::Key_Tab, Qt::Key_Space}, "取消图形按钮"},
        // Escape stays the cancel, wherever the focus is.
        TabCase{WindowId::UpdatePrompt, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Escape}, "取消图形按钮"},
        TabCase{WindowId::About, {Qt::Key_Tab, Qt::Key_Space}, "图形按钮关闭"}));

// The focus mark shows only when the focus came from the keyboard: a dialog used with the
// mouse looks exactly as its pictures.
TEST(DialogFocusMark, ShowsAfterTabOnlyAndNeverAfterAClick) {
    ShownWindow shown(WindowId::ExitConfirm);
    auto* ok = shown.window().controlAs<QWidget>("图形按钮确定");
    auto* cancel = shown.window().controlAs<QWidget>("图形按钮1");
    const QImage okAsDesigned = ok->grab().toImage();
    shown.mouseClick("图形按钮1");
    ASSERT_TRUE(ok->hasFocus());
    EXPECT_EQ(ok->grab().toImage(), okAsDesigned);
    EXPECT_FALSE(cancel->hasFocus());

    const QImage cancelBefore = cancel->grab().toImage();
    shown.key(Qt::Key_Tab);
    ASSERT_TRUE(cancel->hasFocus());
    EXPECT_NE(cancel->grab().toImage(), cancelBefore);
    EXPECT_EQ(ok->grab().toImage(), okAsDesigned);
}

// A held key repeats; the answer is given once.
TEST(DialogKeysHeld, ClickOnceForTheFirstPressOnly) {
    ShownWindow shown(WindowId::ExitConfirm);
    for (const bool repeated : {false, true, true}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), repeated);
        QApplication::sendEvent(&shown.window(), &press);
    }
    EXPECT_EQ(shown.clicked(), std::vector<std::string>{"图形按钮1"});
}

// Every button a definition names for a key is a graphic button of that window.
TEST(DialogKeyButtons, AreGraphicButtonsOfTheirWindow) {
    for (const WindowId id : {WindowId::Main, WindowId::Splash, WindowId::ExitConfirm,
                              WindowId::About, WindowId::UpdatePrompt, WindowId::Updater}) {
        const WindowDefinition& d = ui::definition(id);
        for (const std::string_view name : {d.defaultButton, d.cancelButton}) {
            if (name.empty()) continue;
            const ControlDefinition* control = d.control(name);
            ASSERT_NE(control, nullptr) << name;
            EXPECT_EQ(control->kind, ControlKind::GraphicButton) << name;
        }
    }
}

}  // namespace
}  // namespace lanpo::qt::windows
