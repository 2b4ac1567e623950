/*
 * Turns a skin's numbered colour list into named roles and paints popup menus with them through a
 * proxy style over Fusion. applyMenuSkin makes a MenuSkinStyle that the menu owns, then sets the
 * font and palette. The style answers Qt's metric and size queries so that items leave room for
 * the icon column, gap and padding. It paints the panel, frame, items, highlight and separators,
 * and passes every other element to Fusion. The panel, the empty area and each item all draw the
 * same column gradient.
 */
#include "platform/qt/menus/MenuSkinStyle.h"

#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QStyleFactory>

#include "platform/qt/Conversions.h"
#include "platform/qt/DefinitionFont.h"
#include "platform/qt/menus/MenuIconSheet.h"

namespace lanpo::qt::menus {

namespace {

constexpr int kHighlightInset = 2;  // from the item's left and right edges
constexpr int kHighlightRadius = 3;
constexpr int kSeparatorInset = 4;      // from the icon column and the right frame
constexpr int kCaptionVerticalPad = 4;  // above and below a caption taller than an item

// Averages each channel and drops alpha, truncating: caption (60,60,60) with background
// (255,255,255) gives (157,157,157). Disabled captions use this.
QColor mix(const QColor& a, const QColor& b) {
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

}  // namespace

MenuColors menuColors(const std::vector<std::uint32_t>& skinColors) {
    // Numbers count from 1, as the skin lists them: number 3 reads skinColors[2]. With a list of
    // two, numbers 3 to 11 paint white.
    const auto at = [&](std::size_t number) {
        return number <= skinColors.size() ? fromDefinitionRgb(skinColors[number - 1])
                                           : QColor(Qt::white);
    };
    return MenuColors{
        .background = at(1),
        .frame = at(2),
        .iconColumnLeft = at(3),
        .highlightFrame = at(4),
        .iconColumnRight = at(5),
        .highlightTop = at(6),
        .caption = at(7),
        .separator = at(8),
        .highlightBottom = at(9),
        .highlightedCaption = at(10),
        .highlightGlow = at(11),
    };
}

// Fusion underneath, so that whatever the skin leaves alone looks the same everywhere.
MenuSkinStyle::MenuSkinStyle(const MenuColors& colors)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), m_colors(colors) {}

// No horizontal margin, so items and their highlight reach the frame. Small icons are asked for at
// kMenuIconSize.
int MenuSkinStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                               const QWidget* widget) const {
    switch (metric) {
        case PM_MenuPanelWidth:
            return kMenuFrameWidth;
        case PM_MenuHMargin:
            return 0;
        case PM_MenuVMargin:
            return kMenuVerticalMargin;
        case PM_MenuDesktopFrameWidth:
            return 0;
        case PM_SmallIconSize:
            return kMenuIconSize;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize MenuSkinStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                      const QSize& size, const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuItem || item == nullptr) {
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    // A separator is at least the icon column plus both line insets wide, so the line always has
    // some length.
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        return {kMenuIconColumnWidth + 2 * kSeparatorInset, kMenuSeparatorHeight};
    }
    // A 60 px caption with no shortcut gives 28 + 10 + 60 + 0 + 30 = 128. The height is at least
    // 24; a 20 px caption gives 20 + 8 = 28.
    const int width = kMenuIconColumnWidth + kMenuCaptionGap + size.width() +
                      item->reservedShortcutWidth + kMenuCaptionRightPad;
    return {width, std::max(kMenuItemHeight, size.height() + 2 * kCaptionVerticalPad)};
}

// The whole rect is filled first, then the column gradient is laid over it, running left to right
// across 28 px from columnLeft.
void MenuSkinStyle::drawBackground(QPainter* painter, const QRect& rows, int columnLeft) const {
    painter->fillRect(rows, m_colors.background);
    const QRect column(columnLeft, rows.top(), kMenuIconColumnWidth, rows.height());
    QLinearGradient gradient(column.topLeft(), column.topRight());
    gradient.setColorAt(0, m_colors.iconColumnLeft);
    gradient.setColorAt(1, m_colors.iconColumnRight);
    painter->fillRect(column, gradient);
}

void MenuSkinStyle::drawSeparator(const QRect& rect, QPainter* painter) const {
    // The line sits on the middle row and leaves 4 px after the icon column and before the right
    // edge. For a rect from x 1 to 200, it runs from 33 to 196.
    const int y = rect.top() + rect.height() / 2;
    painter->setPen(m_colors.separator);
    painter->drawLine(rect.left() + kMenuIconColumnWidth + kSeparatorInset, y,
                      rect.right() - kSeparatorInset, y);
}

void MenuSkinStyle::drawHighlight(const QRect& rect, QPainter* painter) const {
    // The box is inset 2 px at the sides and 1 px at top and bottom. The half-pixel shrink puts
    // the 1 px pen on pixel centres, so the antialiased frame stays sharp.
    const QRectF box = QRectF(rect.adjusted(kHighlightInset, 1, -kHighlightInset, -1))
                           .adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, m_colors.highlightTop);
    fill.setColorAt(1, m_colors.highlightBottom);
    // save/restore keeps antialiasing, pen and brush from leaking into the icon and caption drawn
    // next with the same painter.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(m_colors.highlightFrame, 1));
    painter->setBrush(fill);
    painter->drawRoundedRect(box, kHighlightRadius, kHighlightRadius);
    // The glow is traced 1 px inside the frame with a radius 1 smaller, so the two curves stay
    // parallel.
    painter->setPen(QPen(m_colors.highlightGlow, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(box.adjusted(1, 1, -1, -1), kHighlightRadius - 1,
                             kHighlightRadius - 1);
    painter->restore();
}

void MenuSkinStyle::drawItem(const QStyleOptionMenuItem& item, QPainter* painter) const {
    const QRect& rect = item.rect;
    // Order matters: background, then highlight, then icon and caption on top. Separators stop
    // after their line.
    drawBackground(painter, rect, rect.left());
    if (item.menuItemType == QStyleOptionMenuItem::Separator) {
        drawSeparator(rect, painter);
        return;
    }
    const bool enabled = (item.state & State_Enabled) != 0;
    // A disabled item is never highlighted, even when Qt marks it selected.
    const bool highlighted = enabled && (item.state & State_Selected) != 0;
    if (highlighted) drawHighlight(rect, painter);

    if (!item.icon.isNull()) {
        // The icon is centred in the column: (28 - 16) / 2 = 6 px from the left, and (24 - 16) / 2
        // = 4 px from the top of a 24 px item.
        const QRect iconRect(rect.left() + (kMenuIconColumnWidth - kMenuIconSize) / 2,
                             rect.top() + (rect.height() - kMenuIconSize) / 2, kMenuIconSize,
                             kMenuIconSize);
        item.icon.paint(painter, iconRect, Qt::AlignCenter,
                        enabled ? QIcon::Normal : QIcon::Disabled);
    }

    const QColor captionColor = !enabled      ? mix(m_colors.caption, m_colors.background)
                                : highlighted ? m_colors.highlightedCaption
                                              : m_colors.caption;
    const QRect captionRect =
        rect.adjusted(kMenuIconColumnWidth + kMenuCaptionGap, 0, -kMenuCaptionRightPad, 0);
    painter->save();
    painter->setFont(item.font);
    painter->setPen(captionColor);
    // Only the text before the first tab is drawn. The shortcut text after it is not painted,
    // though its width is still reserved. An & shows as an underlined mnemonic.
    const QString caption = item.text.section(QLatin1Char('\t'), 0, 0);
    painter->drawText(captionRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                      caption);
    painter->restore();
}

void MenuSkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
    switch (element) {
        case PE_PanelMenu:
            // The column starts one frame width in, where the items start inside the 1 px frame.
            drawBackground(painter, option->rect, option->rect.left() + kMenuFrameWidth);
            return;
        case PE_FrameMenu:
            painter->save();
            painter->setPen(m_colors.frame);
            painter->setBrush(Qt::NoBrush);
            // Shrunk by one because a 1 px pen on drawRect covers one pixel beyond the right and
            // bottom edges; this keeps the frame inside the rect.
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
            return;
        default:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void MenuSkinStyle::drawControl(ControlElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
    switch (element) {
        case CE_MenuItem:
            // When the option is not a menu item, nothing is drawn and Fusion is not asked either.
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                drawItem(*item, painter);
            }
            return;
        case CE_MenuEmptyArea:
            drawBackground(painter, option->rect, option->rect.left() + kMenuFrameWidth);
            return;
        default:
            QProxyStyle::drawControl(element, option, painter, widget);
    }
}

void applyMenuSkin(QMenu& menu, const MenuSkin& skin) {
    const MenuColors colors = menuColors(skin.colors);
    // Each menu gets its own style holding its colours. Parented to the menu, the style is deleted
    // with it.
    auto* style = new MenuSkinStyle(colors);
    style->setParent(&menu);
    menu.setStyle(style);
    menu.setFont(definitionFont(skin.font));

    // Palette roles carry the skin's colours for anything the style leaves to Fusion.
    QPalette palette = menu.palette();
    palette.setColor(QPalette::Window, colors.background);
    palette.setColor(QPalette::WindowText, colors.caption);
    palette.setColor(QPalette::Text, colors.caption);
    palette.setColor(QPalette::Highlight, colors.highlightBottom);
    palette.setColor(QPalette::HighlightedText, colors.highlightedCaption);
    menu.setPalette(palette);
}

}  // namespace lanpo::qt::menus
