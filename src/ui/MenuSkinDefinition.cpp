/*
 * Builds the menu skin that both windows' popup menus share: one colour set and a 12-pixel font,
 * with only the icon sheet, its mask and the icon count passed in.
 */
#include "ui/Definitions.h"

namespace lanpo::ui {

MenuSkin menuSkin(std::string_view iconSheet, std::string_view iconMask, int iconCount) {
    return MenuSkin{
        .colors = {0xFFFFFF, 0xFF80C0, 0xFFFFFF, 0xFF80C0, 0xFFECF5, 0xFFC1DA, 0x3A3A3A, 0xFFA8FF,
                   0xFF80C0, 0x933751, 0xFFFFFF},
        .font = {.face = "微软雅黑", .pixelHeight = 12, .weight = 400},
        .iconSheet = iconSheet,
        .iconMask = iconMask,
        .iconCount = iconCount,
    };
}

}  // namespace lanpo::ui
