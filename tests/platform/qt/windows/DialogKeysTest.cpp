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
#include "ui/WindowDefinition.h"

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
        KeyCase{WindowId::ExitConfirm, Qt::Key_Space, kNone, nullptr},
        KeyCase{WindowId::UpdatePrompt, Qt::Key_Tab, kNone, nullptr},
        // A window that names no buttons.
        KeyCase{WindowId::Splash, Qt::Key_Return, kNone, nullptr},
        KeyCase{WindowId::Splash, Qt::Key_Escape, kNone, nullptr}));

// The buttons never take the focus, so a mouse click on one leaves the keys to the window.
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
    shown.mouseClick(c.mouseClicked);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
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
        const ui::WindowDefinition& d = ui::definition(id);
        for (const std::string_view name : {d.defaultButton, d.cancelButton}) {
            if (name.empty()) continue;
            const ui::ControlDefinition* control = d.control(name);
            ASSERT_NE(control, nullptr) << name;
            EXPECT_EQ(control->kind, ui::ControlKind::GraphicButton) << name;
        }
    }
}

}  // namespace
}  // namespace lanpo::qt::windows
