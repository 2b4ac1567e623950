#pragma once
// How a popup-menu skin draws a menu: its eleven colours put to the menu's elements, its
// caption font, and a proxy style that paints frame, icon column, items, highlight and
// separators with them. The rest of the menu's behaviour stays Qt's own.

#include <QColor>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <cstdint>
#include <vector>

#include "platform/WindowDefinition.h"

class QMenu;

namespace lanpo::qt::menus {

// The skin's colours by the element they paint, numbered by their place in the skin's
// list of eleven. The white/pink pairs make the two gradients: the icon column fades from
// white into pale pink, the highlight from light pink into pink.
struct MenuColors {
    QColor background;          //  1 white: behind the captions
    QColor frame;               //  2 pink: the 1 px frame around the menu
    QColor iconColumnLeft;      //  3 white: icon column, left end of its gradient
    QColor highlightFrame;      //  4 pink: frame of the item under the pointer
    QColor iconColumnRight;     //  5 pale pink: icon column, right end of its gradient
    QColor highlightTop;        //  6 light pink: highlight fill, top of its gradient
    QColor caption;             //  7 dark grey: captions
    QColor separator;           //  8 light magenta: separator lines
    QColor highlightBottom;     //  9 pink: highlight fill, bottom of its gradient
    QColor highlightedCaption;  // 10 dark rose: caption of the item under the pointer
    QColor highlightGlow;       // 11 white: inner line along the highlight's frame
};

// Colours the skin does not list (it always lists eleven) paint white.
MenuColors menuColors(const std::vector<std::uint32_t>& skinColors);

// Item geometry of a skinned menu, in pixels.
inline constexpr int kMenuFrameWidth = 1;
inline constexpr int kMenuVerticalMargin = 2;
inline constexpr int kMenuIconColumnWidth = 28;
inline constexpr int kMenuItemHeight = 24;
inline constexpr int kMenuSeparatorHeight = 7;
inline constexpr int kMenuCaptionGap = 10;       // icon column to caption
inline constexpr int kMenuCaptionRightPad = 30;  // caption to the right frame

class MenuSkinStyle : public QProxyStyle {
public:
    explicit MenuSkinStyle(const MenuColors& colors);

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

private:
    void drawBackground(QPainter* painter, const QRect& rows, int columnLeft) const;
    void drawItem(const QStyleOptionMenuItem& item, QPainter* painter) const;
    void drawSeparator(const QRect& rect, QPainter* painter) const;
    void drawHighlight(const QRect& rect, QPainter* painter) const;

    MenuColors m_colors;
};

// Draws `menu` in the skin: style, font and palette. The style belongs to the menu.
void applyMenuSkin(QMenu& menu, const MenuSkin& skin);

}  // namespace lanpo::qt::menus
