// Cutting menu icons from a sheet and its mask: layout, transparency, bounds; and the two
// stored sheets give every command a visible picture.

#include <gtest/gtest.h>

#include <QImage>

#include "platform/qt/menus/MenuIconSheet.h"
#include "ui/Definitions.h"

namespace lanpo::qt::menus {
namespace {

// Each of the sixteen cells in its own colour: red = 16 * column, green = 16 * row.
QImage cellSheet(bool withAlpha) {
    QImage sheet(64, 64, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            sheet.setPixel(x, y, qRgba(16 * (x / 16), 16 * (y / 16), 200, withAlpha ? 255 : 0));
        }
    }
    return sheet;
}

// A 1-bit mask with the bit set (white) on the first row of every cell.
QImage topRowMask() {
    QImage mask(64, 64, QImage::Format_Mono);
    mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mask.fill(0);
    for (int y = 0; y < 64; y += 16) {
        for (int x = 0; x < 64; ++x) mask.setPixel(x, y, 1);
    }
    return mask;
}

struct CellCase {
    int index;
    int column;
    int row;
};

class MenuIconCellTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(MenuIconCellTest, CutsTheCellAndClearsTheMaskedPixels) {
    const CellCase c = GetParam();
    for (const bool withAlpha : {true, false}) {
        const QImage icon = menuIconImage(cellSheet(withAlpha), topRowMask(), c.index);
        ASSERT_EQ(icon.size(), QSize(16, 16));
        const QRgb inside = icon.pixel(8, 8);
        EXPECT_EQ(qRed(inside), 16 * c.column);
        EXPECT_EQ(qGreen(inside), 16 * c.row);
        // An opaque sheet whose alpha bytes are all zero still shows its picture.
        EXPECT_EQ(qAlpha(inside), 255);
        EXPECT_EQ(qAlpha(icon.pixel(8, 0)), 0) << "a set mask bit is transparent";
        EXPECT_EQ(qAlpha(icon.pixel(15, 15)), 255);
    }
}

INSTANTIATE_TEST_SUITE_P(Layout, MenuIconCellTest,
                         ::testing::Values(CellCase{0, 0, 0}, CellCase{3, 3, 0}, CellCase{4, 0, 1},
                                           CellCase{13, 1, 3}, CellCase{15, 3, 3}));

TEST(MenuIconSheetTest, NoIconOutsideTheSheet) {
    EXPECT_TRUE(menuIconImage(cellSheet(true), topRowMask(), -1).isNull());
    EXPECT_TRUE(menuIconImage(cellSheet(true), topRowMask(), 16).isNull());
    EXPECT_TRUE(menuIconImage(QImage(), topRowMask(), 0).isNull());
}

TEST(MenuIconSheetTest, TrueColourMaskCountsWhiteAsSet) {
    QImage mask(64, 64, QImage::Format_RGB32);
    mask.fill(Qt::black);
    mask.setPixel(5, 5, qRgb(255, 255, 255));
    const QImage icon = menuIconImage(cellSheet(true), mask, 0);
    EXPECT_EQ(qAlpha(icon.pixel(5, 5)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(6, 5)), 255);
}

// The stored sheets: every icon a command uses has a picture, and wherever the stored
// mask has its bit set the icon is transparent.
TEST(MenuIconSheetTest, StoredSheetsGiveEveryCommandAPicture) {
    for (const WindowId window : {WindowId::Main, WindowId::Updater}) {
        const WindowDefinition& definition = ui::definition(window);
        const MenuSkin* skin = nullptr;
        const ControlDefinition* menu = nullptr;
        for (const ControlDefinition& control : definition.controls) {
            if (control.skin) skin = &*control.skin;
            if (control.kind == ControlKind::PopupMenu) menu = &control;
        }
        ASSERT_NE(skin, nullptr);
        ASSERT_NE(menu, nullptr);
        const QImage sheet(QString::fromUtf8(skin->iconSheet.data(), skin->iconSheet.size()));
        const QImage mask(QString::fromUtf8(skin->iconMask.data(), skin->iconMask.size()));
        ASSERT_EQ(sheet.size(), QSize(64, 64));
        ASSERT_EQ(mask.size(), QSize(64, 64));
        const MenuIconSheet icons(*skin);
        for (const MenuItem& item : menu->menu) {
            if (item.icon < 0) continue;
            SCOPED_TRACE(std::string(item.caption));
            EXPECT_FALSE(icons.icon(item.icon).isNull());
            const QImage icon = menuIconImage(sheet, mask, item.icon);
            const QImage cellMask = mask.copy((item.icon % 4) * 16, (item.icon / 4) * 16, 16, 16);
            int opaque = 0;
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    if (qGray(cellMask.pixel(x, y)) >= 128) {
                        EXPECT_EQ(qAlpha(icon.pixel(x, y)), 0);
                    }
                    if (qAlpha(icon.pixel(x, y)) == 255) ++opaque;
                }
            }
            EXPECT_GE(opaque, 16) << "icon " << item.icon << " is see-through";
        }
    }
}

}  // namespace
}  // namespace lanpo::qt::menus
