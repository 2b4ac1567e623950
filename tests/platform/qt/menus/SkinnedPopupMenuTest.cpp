// The tray menus as real QMenus drawn in their skin: entries and icons, the caption font,
// the colours on screen, and choosing an item (or failing to choose the separator) with the
// mouse and, from the first command on, with the keyboard.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "platform/qt/DefinitionFont.h"
#include "platform/qt/menus/MenuSkinStyle.h"
#include "platform/qt/menus/PopupMenus.h"
#include "ui/Definitions.h"

namespace lanpo::qt::menus {
namespace {

struct TrayMenu {
    const ControlDefinition* menu = nullptr;
    const MenuSkin* skin = nullptr;
};

TrayMenu trayMenuOf(WindowId window) {
    TrayMenu result;
    for (const ControlDefinition& control : ui::definition(window).controls) {
        if (control.kind == ControlKind::PopupMenu) result.menu = &control;
        if (control.skin) result.skin = &*control.skin;
    }
    return result;
}

QColor rgb(std::uint32_t value) {
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

bool near(QColor a, QColor b, int tolerance = 6) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

int countPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (test(image.pixelColor(x, y))) ++count;
        }
    }
    return count;
}

struct MenuCase {
    WindowId window;
    std::vector<std::string> captions;  // "-" for separators
};

class SkinnedPopupMenuTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(SkinnedPopupMenuTest, ShowsEveryEntryWithItsIcon) {
    const TrayMenu tray = trayMenuOf(GetParam().window);
    ASSERT_NE(tray.menu, nullptr);
    ASSERT_NE(tray.skin, nullptr);
    const std::unique_ptr<QMenu> menu = buildPopupMenu(*tray.menu, tray.skin);
    menu->popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));

    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(GetParam().captions.size()));
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const std::string& caption = GetParam().captions[static_cast<std::size_t>(i)];
        SCOPED_TRACE(caption);
        // Shown and laid out: the leading separator is not collapsed away.
        EXPECT_FALSE(menu->actionGeometry(actions[i]).isEmpty());
        if (caption == "-") {
            EXPECT_TRUE(actions[i]->isSeparator());
            EXPECT_TRUE(actions[i]->icon().isNull());
        } else {
            EXPECT_EQ(actions[i]->text().toStdString(), caption);
            EXPECT_FALSE(actions[i]->icon().isNull());
        }
    }
    EXPECT_TRUE(actions.front()->isSeparator());
    menu->close();
}

INSTANTIATE_TEST_SUITE_P(
    BothTrayMenus, SkinnedPopupMenuTest,
    ::testing::Values(MenuCase{WindowId::Main,
                               {"-", "打开音乐盒", "最小化托盘", "网页版音乐盒", "官方新浪微博",
                                "官方腾讯微博", "官方网站", "澜珀论坛", "上传作品", "意见反馈",
                                "更新升级", "关于我们", "退出系统"}},
                      MenuCase{WindowId::Updater, {"-", "打开升级", "退出升级"}}));

// Captions never show as boxes: the font the menu ends up with is the skin's face or one
// of the configured fallbacks, 12 pixels high, and it has a glyph for every caption.
TEST(MenuSkinFontTest, CaptionFontDrawsEveryCaption) {
    const TrayMenu tray = trayMenuOf(WindowId::Main);
    const QFont font = definitionFont(tray.skin->font);
    const QFontInfo info(font);
    const QStringList faces = QStringList{QStringLiteral("微软雅黑")} + kCjkFallbackFaces;
    EXPECT_TRUE(faces.contains(info.family())) << info.family().toStdString();
    EXPECT_EQ(info.pixelSize(), 12);
    EXPECT_EQ(font.weight(), QFont::Normal);
    EXPECT_FALSE(info.italic());

    const QFontMetrics metrics(font);
    for (const MenuItem& item : tray.menu->menu) {
        const QString caption = QString::fromUtf8(item.caption.data(), item.caption.size());
        for (const QChar c : caption) {
            EXPECT_TRUE(metrics.inFont(c)) << item.caption << ": no glyph";
        }
    }
}

// What the skin paints: frame, background, icon column, the highlight and its caption,
// the separator line and the captions, in the skin's own colours.
TEST(MenuSkinPaintTest, PaintsTheSkinColours) {
    const TrayMenu tray = trayMenuOf(WindowId::Main);
    const std::vector<std::uint32_t>& colors = tray.skin->colors;
    const std::unique_ptr<QMenu> menu = buildPopupMenu(*tray.menu, tray.skin);
    menu->popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    const QList<QAction*> actions = menu->actions();
    QAction* highlighted = actions[6];  // 官方网站
    menu->setActiveAction(highlighted);
    const QImage shot = menu->grab().toImage();
    const QRect all = shot.rect();

    // Frame: pink all around.
    EXPECT_EQ(shot.pixelColor(0, 0), rgb(colors[1]));
    EXPECT_EQ(shot.pixelColor(all.right(), all.bottom()), rgb(colors[1]));
    EXPECT_EQ(shot.pixelColor(all.right() / 2, 0), rgb(colors[1]));

    // An ordinary item: white behind the caption, icon column from white into pale pink.
    const QRect plain = menu->actionGeometry(actions[3]);
    EXPECT_EQ(shot.pixelColor(plain.right() - 2, plain.top() + 1), rgb(colors[0]));
    EXPECT_TRUE(near(shot.pixelColor(plain.left(), plain.top() + 1), rgb(colors[2])));
    EXPECT_TRUE(near(shot.pixelColor(plain.left() + kMenuIconColumnWidth - 1, plain.top() + 1),
                     rgb(colors[4])));
    // Its caption in dark grey.
    EXPECT_GT(countPixels(shot, plain, [&](QColor c) { return near(c, rgb(colors[6]), 24); }), 10);

    // The separator line in light magenta.
    const QRect separator = menu->actionGeometry(actions[0]);
    EXPECT_GT(countPixels(shot, separator, [&](QColor c) { return c == rgb(colors[7]); }), 50);

    // The highlight: pink frame, fill from light pink into pink, caption in dark rose.
    const QRect lit = menu->actionGeometry(highlighted);
    const int midX = lit.right() - 6;
    EXPECT_TRUE(near(shot.pixelColor(midX, lit.top() + 1), rgb(colors[3]), 24));
    EXPECT_TRUE(near(shot.pixelColor(midX, lit.top() + 3), rgb(colors[5]), 30));
    EXPECT_TRUE(near(shot.pixelColor(midX, lit.bottom() - 3), rgb(colors[8]), 30));
    const QRect litCaption = lit.adjusted(kMenuIconColumnWidth, 0, 0, 0);
    const auto darkRose = [&](QColor c) { return near(c, rgb(colors[9]), 24); };
    const auto darkGrey = [&](QColor c) { return near(c, rgb(colors[6]), 10); };
    EXPECT_GT(countPixels(shot, litCaption, darkRose), 10);
    EXPECT_EQ(countPixels(shot, litCaption, darkGrey), 0);

    // An icon beside every command: something other than the column's gradient there.
    for (QAction* action : actions) {
        if (action->isSeparator()) continue;
        const QRect row = menu->actionGeometry(action);
        const QRect icon(row.left() + (kMenuIconColumnWidth - 16) / 2,
                         row.top() + (row.height() - 16) / 2, 16, 16);
        const int painted = countPixels(shot, icon, [&](QColor c) {
            return c.saturation() > 60 && !near(c, rgb(colors[4]), 30) &&
                   !near(c, rgb(colors[5]), 30) && !near(c, rgb(colors[8]), 30);
        });
        EXPECT_GT(painted, 40) << action->text().toStdString();
    }
    menu->close();
}

// Choosing from the menu the way a user does: a click on an item returns its caption; a
// click on the separator chooses nothing and leaves the menu open.
class ChooseFromMenuTest : public ::testing::Test {
protected:
    // On a desktop the menu opens where the pointer is, which the click that asked for it
    // (on the tray icon, on the title bar) has just told the program. Qt 6.8's menu takes a
    // click as the one that opened it, and so chooses nothing, while the program has not
    // seen the pointer at the place the menu opens.
    void SetUp() override {
        m_desk.setGeometry(0, 0, 600, 500);
        m_desk.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_desk));
        QTest::mouseMove(&m_desk, QPoint(100, 100));
    }

    // Runs `step` on the open menu once it is shown.
    static void whenOpen(std::function<void(QMenu*)> step) {
        QTimer::singleShot(0, [step = std::move(step)] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            step(menu);
        });
    }

    static constexpr MenuPlace kAtPointer{.at = QPoint(40, 40)};

    static void clickEntry(QMenu* menu, int entry) {
        const QRect geometry = menu->actionGeometry(menu->actions()[entry]);
        QTest::mouseMove(menu, geometry.center());
        QTest::mouseClick(menu, Qt::LeftButton, {}, geometry.center());
    }

    QWidget m_desk;
};

TEST_F(ChooseFromMenuTest, ClickOnAnItemReturnsItsCaption) {
    const TrayMenu tray = trayMenuOf(WindowId::Main);
    whenOpen([](QMenu* menu) { clickEntry(menu, 6); });
    EXPECT_EQ(execPopupMenu(*tray.menu, tray.skin, kAtPointer),
              std::optional<std::string>("官方网站"));
}

TEST_F(ChooseFromMenuTest, TheSeparatorCannotBeChosen) {
    const TrayMenu tray = trayMenuOf(WindowId::Main);
    bool stillOpen = false;
    whenOpen([&](QMenu* menu) {
        clickEntry(menu, 0);
        QTimer::singleShot(50, [&, menu] {
            stillOpen = QApplication::activePopupWidget() == menu;
            QTest::keyClick(menu, Qt::Key_Escape);
        });
    });
    EXPECT_EQ(execPopupMenu(*tray.menu, tray.skin, kAtPointer), std::nullopt);
    EXPECT_TRUE(stillOpen);
}

// Opened from the keyboard, the menu shows where it is asked to and starts on its first
// command: Return chooses it, and each Down goes one command further.
struct KeyCase {
    int downs;
    const char* chosen;
};

class ChooseWithKeysTest : public ChooseFromMenuTest,
                           public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ChooseWithKeysTest, StartsOnTheFirstCommand) {
    const TrayMenu tray = trayMenuOf(WindowId::Main);
    const QPoint at(120, 90);
    QPoint shownAt;
    QString active;
    whenOpen([&](QMenu* menu) {
        shownAt = menu->pos();
        QTimer::singleShot(0, [&, menu] {
            active = menu->activeAction() != nullptr ? menu->activeAction()->text() : QString();
            for (int i = 0; i < GetParam().downs; ++i) QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
    });
    EXPECT_EQ(execPopupMenu(*tray.menu, tray.skin, {.at = at, .firstCommandActive = true}),
              std::optional<std::string>(GetParam().chosen));
    EXPECT_EQ(shownAt, at);
    EXPECT_EQ(active, QStringLiteral("打开音乐盒"));
}

INSTANTIATE_TEST_SUITE_P(Table, ChooseWithKeysTest,
                         ::testing::Values(KeyCase{0, "打开音乐盒"}, KeyCase{1, "最小化托盘"},
                                           KeyCase{10, "关于我们"}, KeyCase{11, "退出系统"}));

}  // namespace
}  // namespace lanpo::qt::menus
