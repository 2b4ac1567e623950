#pragma once
// The icons of a popup-menu skin: one stored 64 x 64 sheet with room for sixteen 16 x 16
// icons (icon i at column i % 4, row i / 4) and a 1-bit mask of the same layout in which
// a set bit marks a transparent pixel. Both are drawn at 2 too (128 x 128, icons of 32 x 32)
// for high-density screens; a menu icon holds both sizes and Qt shows the one that fits.

#include <QIcon>
#include <QImage>
#include <vector>

#include "platform/WindowDefinition.h"

namespace lanpo::qt::menus {

inline constexpr int kMenuIconSize = 16;
inline constexpr int kMenuIconColumns = 4;

// Icon `index` cut from the sheet with the mask applied, at the sheet's device pixel ratio;
// a null image when the index lies outside the sheet.
QImage menuIconImage(const QImage& sheet, const QImage& mask, int index);

class MenuIconSheet {
public:
    explicit MenuIconSheet(const MenuSkin& skin);

    // A null icon for -1 (separators) and for indexes beyond the skin's icon list.
    QIcon icon(int index) const;

private:
    struct Scaled {
        QImage sheet;
        QImage mask;
    };
    std::vector<Scaled> m_scales;
    int m_count = 0;
};

}  // namespace lanpo::qt::menus
