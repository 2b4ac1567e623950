// The windows built from their definitions as a screen reader finds them, through Qt's
// accessibility interfaces: roles, names, descriptions and children; the title bar's painted
// buttons, pressed by their action and by the keyboard; the progress bar's told value.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "platform/WindowEvents.h"
#include "platform/qt/accessibility/Accessibility.h"
#include "platform/qt/accessibility/AccessibleRoles.h"
#include "platform/qt/browser/BrowserContext.h"
#include "platform/qt/controls/AnnouncedProgressBar.h"
#include "platform/qt/controls/CanvasWidget.h"
#include "platform/qt/windows/SkinnedWindow.h"
#include "ui/BrowserTexts.h"
#include "ui/Definitions.h"

namespace lanpo::qt::accessibility {
namespace {

// Fixture for every test in this file. It installs the program's accessibility hooks and gives
// each test a browser context to build skinned windows with.
class Accessible : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A function-local static runs installAccessibility only once per process. gtest calls
        // SetUpTestSuite again for each suite built on this fixture (Dialogs, TitleBar and
        // Accessible itself), and the hooks must not be installed a second time.
        static const bool installed = [] {
            installAccessibility();
            return true;
        }();
        (void)installed;
    }

    // The context is built from an address string and the program's browser texts, with its last
    // argument left default-constructed.
    browser::BrowserContext m_browsers{QStringLiteral("127.0.0.1:9"), ui::browserTexts(), {}};
};

using Child = std::tuple<QAccessible::Role, QString>;

// Gives the role and name of each child in index order. It also checks that navigation agrees both
// ways: indexOfChild must return the same index, and the child's parent must be the very interface
// passed in.
std::vector<Child> children(QAccessibleInterface* parent) {
    std::vector<Child> list;
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        list.emplace_back(child->role(), child->text(QAccessible::Name));
        EXPECT_EQ(parent->indexOfChild(child), i);
        EXPECT_EQ(child->parent(), parent);
    }
    return list;
}

// One row of the dialog table: which window definition to build, and the name, description and
// children a screen reader should find on it.
struct DialogCase {
    WindowId window;
    QString name;
    QString description;
    std::vector<Child> children;  // top to bottom, left to right
};

// Parameterised over DialogCase, while inheriting the installed hooks and m_browsers from
// Accessible.
class Dialogs : public Accessible, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(Dialogs, AreNamedDescribedAndListTheirButtons) {
    const DialogCase& c = GetParam();
    // The owner is declared before the window, so as a local it is destroyed after it and outlives
    // the window it owns.
    QWidget owner;
    windows::SkinnedWindow window(ui::definition(c.window), &owner, nullptr, m_browsers);
    // queryAccessibleInterface returns null when no factory covers the widget, hence the ASSERT
    // before any use.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Dialog);
    EXPECT_EQ(iface->text(QAccessible::Name), c.name);
    EXPECT_EQ(iface->text(QAccessible::Description), c.description);
    // The whole vector is compared, so an extra, missing or reordered button fails the case.
    EXPECT_EQ(children(iface), c.children);
}

const auto kButton = QAccessible::PushButton;

// The children are listed in the reading order noted on DialogCase: the two pairs of buttons left
// to right, and the about window's single button.
INSTANTIATE_TEST_SUITE_P(
    Table, Dialogs,
    ::testing::Values(
        DialogCase{WindowId::ExitConfirm,
                   QStringLiteral("退出澜珀音乐盒？"),
                   QStringLiteral("温馨提示：您真的打算退出澜珀音乐客户端？"),
                   {{kButton, QStringLiteral("确定")}, {kButton, QStringLiteral("取消")}}},
        DialogCase{
            WindowId::UpdatePrompt,
            QStringLiteral("澜珀音乐盒版本"),
            QStringLiteral("LANPO.EXAMPLE 澜珀网 高音质在线试听音乐盒 当前版本:LP V2.0 Mini"),
            {{kButton, QStringLiteral("检测更新")}, {kButton, QStringLiteral("取消检测")}}},
        DialogCase{
            WindowId::About,
            QStringLiteral("关于我们"),
            QStringLiteral("澜珀音乐客户端 官网：www.lanpo.example 邮件：service@lanpo.example"),
            {{kButton, QStringLiteral("关闭")}}}));

// The main window's title bar, on its own: a canvas with the two painted buttons.
class TitleBar : public Accessible, public WindowEvents {
protected:
    // A parentless canvas 536 wide, so that both button rectangles (465 to 491 and 490 to 529)
    // fall inside it.
    TitleBar() : m_canvas(nullptr, Qt::blue, QImage()) {
        m_canvas.resize(536, 53);
        m_canvas.setPaintedButtons({{QStringLiteral("最小化"), QRect(465, 0, 27, 20)},
                                    {QStringLiteral("关闭"), QRect(490, 0, 40, 20)}});
        // Records each mouse event the canvas passes on as (kind, x, y), in the same form clickAt
        // builds for comparison.
        m_canvas.setMouseHandler([this](MouseEvent kind, int x, int y) {
            m_mouse.emplace_back(static_cast<int>(kind), x, y);
        });
        // Tab focus lets the keyboard test focus the canvas with Qt::TabFocusReason. The canvas is
        // shown and waited for so that global rectangles and focus belong to an exposed window.
        m_canvas.setFocusPolicy(Qt::TabFocus);
        m_canvas.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_canvas));
    }

    // What a click on the middle of a button's picture sends the handler.
    static std::vector<std::tuple<int, int, int>> clickAt(int x, int y) {
        return {{static_cast<int>(MouseEvent::Move), x, y},
                {static_cast<int>(MouseEvent::LeftDown), x, y},
                {static_cast<int>(MouseEvent::LeftUp), x, y}};
    }

    // Sends one press and release of the key to the canvas.
    void key(Qt::Key key) { QTest::keyClick(&m_canvas, key); }

    controls::CanvasWidget m_canvas;
    // Every event the mouse handler received, in order; the keyboard test clears it between
    // presses.
    std::vector<std::tuple<int, int, int>> m_mouse;
};

TEST_F(TitleBar, ListsItsPaintedButtonsWithTheirRectangles) {
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(&m_canvas);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), kTitleBarRole);
    EXPECT_EQ(children(bar), (std::vector<Child>{{kButton, QStringLiteral("最小化")},
                                                 {kButton, QStringLiteral("关闭")}}));
    // The child's rectangle is in global coordinates: the local origin (490, 0) goes through
    // mapToGlobal and the size stays 40 by 20.
    EXPECT_EQ(bar->child(1)->rect(), QRect(m_canvas.mapToGlobal(QPoint(490, 0)), QSize(40, 20)));
    // The local point (470, 5) lies inside the minimise rectangle (x 465 to 491) and not the close
    // one (x from 490). The interfaces are compared by pointer, so childAt must hand back the same
    // object that child(0) does.
    EXPECT_EQ(bar->childAt(m_canvas.mapToGlobal(QPoint(470, 5)).x(),
                           m_canvas.mapToGlobal(QPoint(470, 5)).y()),
              bar->child(0));
}

// The press runs what a click runs, once the screen reader's request has been answered.
TEST_F(TitleBar, PressActionRunsTheClickOfTheButtonsMiddle) {
    // Child 1 is the close button, the second painted button.
    QAccessibleInterface* close = QAccessible::queryAccessibleInterface(&m_canvas)->child(1);
    QAccessibleActionInterface* actions = close->actionInterface();
    ASSERT_NE(actions, nullptr);
    // Press is the only action offered.
    EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Straight after doAction nothing has been recorded; the click arrives only once the event
    // loop runs.
    EXPECT_TRUE(m_mouse.empty());
    QCoreApplication::processEvents();
    // The close rectangle spans x 490 to 529 and y 0 to 19, so its middle is ((490+529)/2,
    // (0+19)/2) = (509, 9).
    EXPECT_EQ(m_mouse, clickAt(509, 9));
}

TEST_F(TitleBar, KeyboardMovesBetweenTheButtonsAndPressesThem) {
    // Tab focus lands on the first painted button, index 0.
    m_canvas.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(m_canvas.hasFocus());
    EXPECT_EQ(m_canvas.focusedButton(), 0);
    key(Qt::Key_Right);
    EXPECT_EQ(m_canvas.focusedButton(), 1);
    // The accessible child of the button under keyboard focus reports the focused state.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&m_canvas)->child(1)->state().focused);
    // Space presses the focused close button, giving the same move, down and up events as a click
    // at its middle.
    key(Qt::Key_Space);
    EXPECT_EQ(m_mouse, clickAt(509, 9));
    // Cleared so the next check sees only the second press.
    m_mouse.clear();
    key(Qt::Key_Left);
    key(Qt::Key_Return);
    // Left returns to minimise and Return presses it. Its rectangle spans x 465 to 491, so the
    // middle is ((465+491)/2, 9) = (478, 9).
    EXPECT_EQ(m_mouse, clickAt(478, 9));
}

// The program's windows are listed, and the tray menu while it is open; a window of the
// browser engine's (a Qt Quick window that is no widget's) is not.
TEST_F(Accessible, ApplicationListsTheProgramsWindowsAndAnOpenMenu) {
    // A Qt Quick window that is never shown and belongs to no widget. It has an accessible root,
    // as checked below, yet must stay out of the application's children.
    QQuickWindow engineHelper;
    // Built without an owner, so it is a top-level window of its own.
    windows::SkinnedWindow window(ui::definition(WindowId::About), nullptr, nullptr, m_browsers);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The menu exists but is not popped up yet, so at first it must not be listed.
    QMenu menu;
    menu.addAction(QStringLiteral("关于我们"));
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    ASSERT_NE(app, nullptr);
    // Whether any child of the application wraps the given object.
    const auto lists = [app](const QObject* object) {
        for (int i = 0; i < app->childCount(); ++i) {
            if (app->child(i)->object() == object) return true;
        }
        return false;
    };
    // Snapshot of every child's object in index order, used to find the menu's index.
    const auto listed = [app] {
        std::vector<QObject*> objects;
        for (int i = 0; i < app->childCount(); ++i) objects.push_back(app->child(i)->object());
        return objects;
    };
    EXPECT_EQ(app->role(), QAccessible::Application);
    EXPECT_TRUE(lists(&window));
    ASSERT_NE(engineHelper.accessibleRoot(), nullptr);  // Qt itself would list it
    EXPECT_FALSE(lists(&engineHelper));
    EXPECT_FALSE(lists(&menu));

    // Once popped up and exposed, the menu must appear among the children at an index that
    // indexOfChild agrees with.
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    const std::vector<QObject*> withMenu = listed();
    const auto found = std::ranges::find(withMenu, &menu);
    ASSERT_NE(found, withMenu.end());
    QAccessibleInterface* popup = app->child(static_cast<int>(found - withMenu.begin()));
    EXPECT_EQ(popup->role(), QAccessible::PopupMenu);
    EXPECT_EQ(app->indexOfChild(popup), found - withMenu.begin());
    // The popup's first child is the one action added above.
    EXPECT_EQ(popup->child(0)->text(QAccessible::Name), QStringLiteral("关于我们"));
    menu.hide();
    // Hiding the menu removes it from the application's children again.
    EXPECT_FALSE(lists(&menu));
}

// The bar shows every position at once; what it tells follows at its own pace.
TEST_F(Accessible, ProgressBarTellsItsValueAtAPace) {
    // Parentless, with a range of 0 to 1000.
    controls::AnnouncedProgressBar bar(nullptr);
    bar.setRange(0, 1000);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&bar);
    ASSERT_NE(iface->valueInterface(), nullptr);
    bar.setPosition(100);
    EXPECT_EQ(bar.position(), 100);
    EXPECT_EQ(iface->valueInterface()->currentValue().toInt(), 100);
    // 100 of a 0 to 1000 range is told as 10%.
    EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("10%"));
    bar.setPosition(150);
    EXPECT_EQ(bar.position(), 150);
    // Set straight after 100, the new position shows at once while the accessible value still
    // reports 100.
    EXPECT_EQ(iface->valueInterface()->currentValue().toInt(), 100);
    bar.setPosition(5000);
    // 5000 is above the maximum and is clamped to 1000.
    EXPECT_EQ(bar.position(), 1000);
}

}  // namespace
}  // namespace lanpo::qt::accessibility
